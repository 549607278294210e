// Services of the advertising layer that need no state: cleaning a placement name before it
// becomes part of an event name, and telling a tablet from a phone for the banner width.
#pragma once
#include <string>

namespace Mobkit {

class MobkitServices {
public:
    // True when the text holds the space character U+0020 (other white space does not count).
    static bool IsContainWhiteSpace(const std::string& str);
    // Lower case, trimmed, spaces turned into "_"; "not_specified" for an empty name and
    // "invalid_name" when anything but letters, non-spacing marks, decimal digits and connector
    // punctuation (of any script) is left. The text is UTF-8; a malformed one is invalid.
    static std::string ValidateEventName(const std::string& eventName);
    // A phone or tablet platform whose screen (longer side at least 800 pixels) measures at
    // least 6.5 inches across.
    static bool IsTablet();
};

}  // namespace Mobkit
