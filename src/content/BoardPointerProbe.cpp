/*
 * Turns each frame's mouse state into one slot index through a physics ray, then uses that result
 * for both the log and the highlight. A press over the UI returns before the drag flag is set, so
 * holding and releasing after it logs nothing.
 */
#include "content/BoardPointerProbe.h"

#include <cmath>
#include <string>

#include "content/SlotLayout.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"

int BoardPointerProbe::SlotUnderPointer(bool& enemySide) const {
    const Camera* cam = Camera::main();
    if (cam == nullptr) return -1;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit, Physics::kInfinity,
                          SlotLayout::kBoardLayerMask))
        return -1;
    // The sides meet at z = 0, and a hit exactly on that line counts as the ally side.
    enemySide = hit.point.z > 0;
    const float half = SlotLayout::kSpacingX * 0.5f;
    for (int i = 0; i < SlotLayout::kSlots; ++i) {
        Vec3 p = enemySide ? SlotLayout::EnemyPosition(i) : SlotLayout::AllyPosition(i);
        // The same half spacing is used on both axes, so the area tested is a square around the
        // slot's centre, edges included.
        if (std::fabs(hit.point.x - p.x) <= half && std::fabs(hit.point.z - p.z) <= half) return i;
    }
    return -1;
}

void BoardPointerProbe::Update() {
    const bool down = Input::GetMouseButtonDown(0), held = Input::GetMouseButton(0),
               up = Input::GetMouseButtonUp(0);
    // Frames without button activity stop here and leave the highlight as the last active frame
    // set it.
    if (!down && !held && !up) return;
    if (down && EventSystem::IsPointerOverUI()) return;
    bool enemySide = false;
    const int slot = SlotUnderPointer(enemySide);
    const std::string where =
        slot < 0 ? "off the board"
                 : std::string(enemySide ? "enemy" : "ally") + " slot " + std::to_string(slot);
    if (down) {
        dragging_ = true;
        Debug::Log("Board: press on " + where);
    } else if (up && dragging_) {
        dragging_ = false;
        Debug::Log("Board: release on " + where);
    } else if (held && dragging_ && slot != lastSlot_) {
        Debug::Log("Board: drag over " + where);
    }
    // Stored on a press too, so holding still on the pressed slot logs no drag.
    lastSlot_ = slot;
    if (highlight != nullptr) {
        highlight->gameObject->SetActive(slot >= 0 && (held || down));
        if (slot >= 0) {
            Vec3 p = enemySide ? SlotLayout::EnemyPosition(slot) : SlotLayout::AllyPosition(slot);
            highlight->localPosition = {p.x, 0.14f, p.z};
        }
    }
}
