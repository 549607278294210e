#include "content/SceneTunables.h"

#include "records/RemoteConfig.h"

void SceneTunables::Apply(RemoteConfig& rc) {
    rc.ZSelected = kZSelected;
}
