/*
 * Starts the advertising layer by putting its manager on a new object.
 */
#include "mobkit/Runner.h"

#include "engine/GameObject.h"
#include "mobkit/AdsManager.h"

namespace Mobkit {

void Runner::Run() {
    GameObject::Create(kAdsManagerName)->AddComponent<AdsManager>();
}

}  // namespace Mobkit
