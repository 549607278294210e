/*
 * Turns the pointer's press, hold and release into changes of the ally board. Each frame GameInput
 * casts a ray to the board, GetAllyPos turns the point into a slot index, and the two Check
 * methods decide between moving, merging and putting back. The lifted unit keeps its entry in the
 * manager's slot table until the release, so its posIndex is the way home. Slot table, posIndex
 * and unit list have to agree once a release is handled, because saving the board and ending the
 * battle read them.
 */
#include "battle/BattleEvent.h"

#include <algorithm>
#include <cmath>

#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "battle/BattleScreens.h"
#include "engine/BoxCollider.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/ObjectPool.h"
#include "engine/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"

namespace {

// The slot highlight is hidden by moving it here; it is not deactivated.
const Vec3 kOutOfSight{1000, 1000, 1000};

Vec3 BoardPoint(const Ray& ray) {
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, Physics::kInfinity, BattleEvent::kBoardLayerMask)) return hit.point;
    return Vec3::Zero();
}

}  // namespace

Vec3 BattleEvent::PointerBoardPoint() const {
    Camera* cam = BattleManager::instance->cam;
    return cam ? BoardPoint(cam->ScreenPointToRay(Input::mousePosition())) : Vec3::Zero();
}

// The slot seen behind the held unit from the camera, not the one under the finger.
Vec3 BattleEvent::DropBoardPoint() const {
    Camera* cam = BattleManager::instance->cam;
    if (!cam || !currBObj) return Vec3::Zero();
    Vec3 eye = cam->transform()->position();
    return BoardPoint(Ray{eye, (currBObj->transform()->position() - eye).Normalized()});
}

// Press, hold and release are handled in that order, and one frame may run several of them. In the
// press frame the hold step moves the unit by zero, since prevMousePos was just set, but already
// places the highlight.
void BattleEvent::GameInput() {
    BattleManager* bm = BattleManager::instance;
    if (!bm) return;
    // A press the UI took (a HUD button, a popup over the board) is no touch on the board: it
    // lifts nothing, and the unit of an earlier drag is not dragged along.
    if (Input::GetMouseButtonDown(0) && EventSystem::IsPointerOverUI()) {
        currBObj = nullptr;
        return;
    }
    // The board point only matters while the pointer is down: idle frames skip the ray cast.
    const bool pressed = Input::GetMouseButtonDown(0);
    const Vec3 p = pressed || (Input::GetMouseButton(0) && currBObj) ? PointerBoardPoint() : Vec3::Zero();

    if (pressed) {
        if (bm->cube) bm->cube->SetPosition(p);
        int32_t i = GetAllyPos(p);
        // The -1 test has to come first: CheckEmptyAllyPos uses the index unchecked.
        if (i == -1 || CheckEmptyAllyPos(i)) {
            currBObj = nullptr;
        } else {
            currBObj = bm->liAllyPosObj[static_cast<size_t>(i)];
            currBObj->SetBodyMaterial(currBObj->outline);
            Vec3 at = currBObj->transform()->position();
            const RemoteConfig& rc = *RemoteConfig::instance;
            currBObj->transform()->SetPosition({at.x, rc.YSelected, at.z + rc.ZSelected});
        }
        prevMousePos = p;
    }

    if (Input::GetMouseButton(0) && currBObj) {
        Vec3 delta = p - prevMousePos;
        prevMousePos = p;
        // Moving by the pointer's change, not to its point, keeps the offset given when the unit
        // was lifted.
        currBObj->transform()->Translate(delta);
        UpdatePointSelect();
    }

    if (Input::GetMouseButtonUp(0) && currBObj) {
        // Taken before the unit is moved below, because the ray runs through its current position.
        const Vec3 q = DropBoardPoint();
        if (bm->cube) bm->cube->SetPosition(q);
        int32_t i = GetAllyPos(q);
        // The order matters: -1 must not reach the table lookups, and the unit's own slot must be
        // ruled out before CheckSameObj, where the unit would match itself and be merged with
        // itself.
        if (i == -1 || i == currBObj->posIndex || (!CheckEmptyAllyPos(i) && !CheckSameObj(i))) {
            currBObj->transform()->SetPosition(
                bm->liAllyPos[static_cast<size_t>(currBObj->posIndex)]->position());
            currBObj->SetBodyMaterial(currBObj->normal);
        } else if (CheckEmptyAllyPos(i)) {
            currBObj->transform()->SetPosition(bm->liAllyPos[static_cast<size_t>(i)]->position());
            // The old slot is cleared while posIndex still names it. The save comes after both
            // table writes because it collects the units from that table.
            bm->liAllyPosObj[static_cast<size_t>(currBObj->posIndex)] = nullptr;
            currBObj->posIndex = i;
            bm->liAllyPosObj[static_cast<size_t>(i)] = currBObj;
            currBObj->SetBodyMaterial(currBObj->normal);
            GlobalConfig::instance->SaveAllyData();
        } else {
            // The merged unit on the board and its card are one change.
            BattleObj* target = bm->liAllyPosObj[static_cast<size_t>(i)];
            PlayerPrefs::Commit([&] { UpgradeLv(currBObj, target); });
        }
        if (bm->pointSelect) bm->pointSelect->SetPosition(kOutOfSight);
    }
}

// A slot reaches half the spacing to its neighbours each way: with slots 2 apart in x, one at x =
// 4 covers 3 to 5. A point on a shared border goes to the lower index. Slot 5 gives the row
// spacing, hence the minimum of six slots.
int32_t BattleEvent::GetAllyPos(Vec3 pos) {
    const std::vector<Transform*>& slots = BattleManager::instance->liAllyPos;
    if (slots.size() < 6) return -1;
    const float xRange = std::fabs((slots[1]->position().x - slots[0]->position().x) * 0.5f);
    const float zRange = std::fabs((slots[5]->position().z - slots[0]->position().z) * 0.5f);
    for (size_t i = 0; i < slots.size(); ++i) {
        Vec3 s = slots[i]->position();
        if (s.x - xRange <= pos.x && pos.x <= s.x + xRange && s.z - zRange <= pos.z && pos.z <= s.z + zRange)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool BattleEvent::CheckEmptyAllyPos(int32_t allyIndex) {
    return BattleManager::instance->liAllyPosObj[static_cast<size_t>(allyIndex)] == nullptr;
}

// Two units at kMaxUnitLv never match, so the dragged one goes back to its slot.
bool BattleEvent::CheckSameObj(int32_t allyIndex) {
    const BattleObj* other = BattleManager::instance->liAllyPosObj[static_cast<size_t>(allyIndex)];
    return other && currBObj && other->detail.charType == currBObj->detail.charType &&
           other->detail.lv == currBObj->detail.lv && currBObj->detail.lv < kMaxUnitLv;
}

// Uses the same point as the release, so the highlight marks the slot the unit would drop on. The
// small rise in y keeps it just above the slot's position.
void BattleEvent::UpdatePointSelect() {
    BattleManager* bm = BattleManager::instance;
    if (!bm->pointSelect) return;
    int32_t i = GetAllyPos(DropBoardPoint());
    bm->pointSelect->SetPosition(
        i == -1 ? kOutOfSight : bm->liAllyPos[static_cast<size_t>(i)]->position() + Vec3{0, 0.03f, 0});
}

// Replaces the dragged startObj and the endObj it was dropped on with one unit a level higher in
// endObj's slot: two of level 3 give one of level 4. Both slots are emptied first because
// SpawnBattleObj saves the board, and the dragged unit would otherwise still be in it.
void BattleEvent::UpgradeLv(BattleObj* startObj, BattleObj* endObj) {
    BattleManager* bm = BattleManager::instance;
    bm->liAllyPosObj[static_cast<size_t>(startObj->posIndex)] = nullptr;
    bm->liAllyPosObj[static_cast<size_t>(endObj->posIndex)] = nullptr;
    const int32_t newLv = Clamp(startObj->detail.lv + 1, 1, kMaxUnitLv);
    const CharacterType kind = startObj->detail.charType;
    BattleObj* merged =
        bm->SpawnBattleObj(Util::TypeName(kind), endObj->posIndex, startObj->detail.type, newLv);
    bm->StartCoroutine(bm->CSpawnEfxMerge(endObj->transform()->position() + Vec3{0, 0.7f, -0.5f}));
    if (merged) {
        merged->PlayMergeSound();
        merged->StartCoroutine(merged->CDoScale());
    }
    // A unit left in this list would still count as alive when the battle's end is checked, and
    // would be despawned again at the next board reset.
    for (BattleObj* gone : {startObj, endObj}) {
        auto it = std::find(bm->liObjAlly.begin(), bm->liObjAlly.end(), gone);
        if (it == bm->liObjAlly.end())
            Debug::LogError("Error");
        else
            bm->liObjAlly.erase(it);
    }
    // Cards count from 0 and levels from 1, so level 4 has card 3. The popup appears only the
    // first time a level of this kind is reached by merging while its card is locked.
    const int32_t cardId = newLv - 1;
    if (!Util::IsUnlock(kind, cardId)) {
        Util::SetUnlock(kind, cardId);
        const std::vector<Card>& catalogue = kind == CharacterType::DINOSAUR
                                                 ? GlobalConfig::instance->liDinoCard
                                                 : GlobalConfig::instance->liCharCard;
        if (BattleScreens::hud && static_cast<size_t>(cardId) < catalogue.size())
            BattleScreens::hud->ShowNewCardUI(catalogue[static_cast<size_t>(cardId)]);
    }
    // Despawned last, as the steps above still read their slots, level and position.
    ObjectPool::Despawn(startObj->gameObject);
    ObjectPool::Despawn(endObj->gameObject);
}
