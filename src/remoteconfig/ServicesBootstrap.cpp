/*
 * Settles the services check for the current world: Awake claims the static instance and resets
 * the shared status, Start launches the check, and its answer is stored before the subscribers are
 * told.
 */
#include "remoteconfig/ServicesBootstrap.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "remoteconfig/CloudServices.h"

namespace {
// A new world starts without an outcome.
const bool kHooked = (Engine::AddResetHook([] { ServicesBootstrap::instance = nullptr; }), true);
}  // namespace

void ServicesBootstrap::Awake() {
    (void)kHooked;
    if (instance == nullptr) {
        instance = this;
        servicesStatus = ServicesStatus::INIT;
        return;
    }
    // The start-up scene loaded again: the first bootstrap and its check stay.
    duplicate_ = true;
    SetEnabled(false);
    GameObject::Destroy(gameObject);
}

void ServicesBootstrap::Start() {
    if (duplicate_) return;
    CloudServices::CheckAndFixDependenciesAsync([this, alive = alive_](CloudServices::DependencyStatus result) {
        // The callback holds its own share of this flag, so it can read it after the component is
        // gone, before touching any member.
        if (!*alive) return;
        servicesStatus =
            result == CloudServices::DependencyStatus::Available ? ServicesStatus::READY : ServicesStatus::FAILED;
        onInitialized.Raise(servicesStatus == ServicesStatus::READY);
    });
}

void ServicesBootstrap::OnDestroy() {
    *alive_ = false;
    // A duplicate's destruction must leave the first bootstrap registered.
    if (instance == this) instance = nullptr;
}
