// The packed settings files (remote configuration address, ad SDK key, store host): a build
// can ship any text in them. The first byte picks the file.
#include "engine/Resources.h"
#include "fuzz_common.h"
#include "records/RemoteConfig.h"
#include "remoteconfig/RemoteConfigSettings.h"
#include "screens/RateUI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    if (size == 0) return 0;
    const std::string_view text = fuzz::Text(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            Resources::RegisterText(RemoteConfigSettings::kPath, text);
            (void)RemoteConfigSettings::Read();
            break;
        case 1:
            Resources::RegisterText(RemoteConfig::sdkSettingsPath, text);
            (void)RemoteConfig::SdkKeySetting();
            break;
        default:
            Resources::RegisterText(RateUI::kStoreSettingsPath, text);
            (void)RateUI::StoreHost();
            break;
    }
    return 0;
}
