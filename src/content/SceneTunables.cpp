/*
 * Copies the scene's fixed balance values into a RemoteConfig, overwriting what those five fields
 * held.
 */
#include "content/SceneTunables.h"

#include "records/RemoteConfig.h"

void SceneTunables::Apply(RemoteConfig& rc) {
    rc.ZSelected = kZSelected;
    rc.atkPrice = kAtkPrice;
    rc.lvLimitAtkPrice = kLvLimitAtkPrice;
    rc.CoinSpawnRatio = kCoinSpawnRatio;
    rc.ClampCoin = 1;
}
