// Merges the meshes of an object's pieces into one mesh on its first frame, so the pieces are
// drawn with one call instead of one each (the board's frame and thirty tiles).
#pragma once
#include "engine/Component.h"

class MeshCombine : public Component {
public:
    void Start() override;
    // Pieces merged on the first frame, for the tests and the draw-call report.
    int piecesCombined() const { return pieces_; }

private:
    int pieces_ = 0;
};
