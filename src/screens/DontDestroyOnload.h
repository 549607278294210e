// Keeps its object (and the object's whole tree) alive across scene loads.
#pragma once
#include "engine/Component.h"

class DontDestroyOnload : public Component {
public:
    void Awake() override;
};
