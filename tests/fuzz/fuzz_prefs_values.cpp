// Values read from the progress store. The input is a browser store's items (what a tampered
// localStorage holds, a commit journal included), read through the web store's decoding and
// then through the progress getters, which must repair anything no game writes.
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "fuzz_common.h"
#include "platform/storage/TextItemPrefsStore.h"
#include "progress/GlobalConfig.h"

namespace {

struct Items final : ITextItems {
    std::map<std::string, std::string> items;
    bool Get(const std::string& key, std::string& text) override {
        auto it = items.find(key);
        if (it == items.end()) return false;
        text = it->second;
        return true;
    }
    bool Set(const std::string& key, const std::string& text) override {
        items[key] = text;
        return true;
    }
    bool Remove(const std::string& key) override {
        items.erase(key);
        return true;
    }
};

const char* const kKeys[] = {"lv", "coin", "dinoPrice", "charPrice", "AllyData", "rumblox~commit"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    // Items separated by 0x00: the first byte of each picks its key.
    auto items = std::make_unique<Items>();
    std::string_view rest = fuzz::Text(data, size);
    while (!rest.empty()) {
        size_t end = rest.find('\0');
        std::string_view item = rest.substr(0, end);
        if (!item.empty()) {
            const std::string key = kKeys[static_cast<unsigned char>(item[0]) % 6];
            items->items[key == "rumblox~commit" ? key : TextItemPrefsStore::keyPrefix + key] =
                std::string(item.substr(1));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    auto previous = PlayerPrefs::SetStore(std::make_unique<TextItemPrefsStore>(std::move(items)));
    GlobalConfig* config = GameObject::Create("GlobalConfig")->AddComponent<GlobalConfig>();
    const int32_t lv = config->GetLv();
    const float coin = config->GetCoin();
    const float dino = config->GetDinoPrice(), character = config->GetCharPrice();
    if (lv < 0 || lv > GlobalConfig::kMaxStoredLv || !std::isfinite(coin) || coin < 0 ||
        !std::isfinite(dino) || dino < 0 || !std::isfinite(character) || character < 0)
        std::abort();
    config->IncreaseLv();
    config->UpdateCoin(-dino);
    (void)config->LoadAllyData();
    Engine::Reset();
    PlayerPrefs::SetStore(std::move(previous));
    return 0;
}
