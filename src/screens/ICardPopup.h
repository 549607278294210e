// What the router needs of the new-card popup: it is handed its card right after it is created.
#pragma once
#include "records/Card.h"

class ICardPopup {
public:
    virtual ~ICardPopup() = default;
    virtual void Init(const Card& card) = 0;
};
