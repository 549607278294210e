#include <emscripten.h>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "platform/OpenUrl.h"

// A new tab that cannot reach back into the game's page.
EM_JS(void, JsOpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

namespace platform {

void InstallOpenUrlHandler() {
    Application::SetOpenUrlHandler([](const std::string& url) {
        if (!IsOpenableUrl(url)) {
            Debug::LogWarning("Web: not opening an address that is not a plain https address");
            return;
        }
        JsOpenInNewTab(url.c_str());
    });
}

}  // namespace platform
