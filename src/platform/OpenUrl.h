// The back ends' address opener (Application::OpenURL). Only https addresses of printable
// ASCII are opened: the address reaches a browser, and a setting could have put anything in it.
#pragma once
#include <string>

namespace platform {

inline bool IsOpenableUrl(const std::string& url) {
    const std::string scheme = "https://";
    if (url.rfind(scheme, 0) != 0 || url.size() == scheme.size()) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

// Desktop: the desktop's default browser; web: a new tab. Called from the back end's start.
void InstallOpenUrlHandler();

}  // namespace platform
