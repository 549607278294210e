/*
 * Normalises free text into an analytics event name and decides whether the device counts as a
 * tablet. A name is decoded to code points, lower-cased, trimmed, then checked and encoded again
 * one character at a time. Bytes that do not decode travel as a marker value that makes the whole
 * name invalid. Case and word membership are looked up by binary search in tables that must be
 * sorted by first code point.
 */
#include "mobkit/MobkitServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "mobkit/UnicodeTables.h"

namespace Mobkit {

namespace {
// Lies above U+10FFFF, so it can never be mistaken for a decoded character.
constexpr uint32_t kInvalid = 0xFFFFFFFF;

// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are refused.
std::vector<uint32_t> Decode(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end of the text yields one
        // marker, and decoding resumes at the next byte.
        if (len == 0 || i + static_cast<size_t>(len) > n) {
            out.push_back(kInvalid);
            ++i;
            continue;
        }
        // The lead byte gives its low bits and each continuation byte six more: C3 A9 starts as 3
        // and becomes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = s[i + static_cast<size_t>(k)];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Smallest value allowed for each length, indexed by length. C0 80 decodes to 0, below
        // 0x80, so it is refused as overlong.
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kInvalid;
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

void Encode(uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

uint32_t ToLower(uint32_t cp) {
    using unicode_tables::kLower;
    const auto* end = std::end(kLower);
    const auto* it =
        std::upper_bound(std::begin(kLower), end, cp,
                         [](uint32_t v, const unicode_tables::LowerRun& r) { return v < r.first; });
    if (it == std::begin(kLower)) return cp;
    // The search stops at the first run starting after cp, so the run before it is the only one
    // that can contain cp.
    --it;
    // A run may cover only every step-th code point: with a step of 2, odd offsets from its start
    // are left as they are.
    if (cp > it->last || (cp - it->first) % it->step != 0) return cp;
    return static_cast<uint32_t>(static_cast<int64_t>(cp) + it->delta);
}

bool IsWord(uint32_t cp) {
    using unicode_tables::kWord;
    const auto* it = std::upper_bound(std::begin(kWord), std::end(kWord), cp,
                                      [](uint32_t v, const unicode_tables::Range& r) { return v < r.first; });
    if (it == std::begin(kWord)) return false;
    --it;
    return cp <= it->last;
}

// The White_Space property.
bool IsWhiteSpace(uint32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}
}  // namespace

bool MobkitServices::IsContainWhiteSpace(const std::string& str) {
    return str.find(' ') != std::string::npos;
}

std::string MobkitServices::ValidateEventName(const std::string& eventName) {
    if (eventName.empty()) return "not_specified";
    std::vector<uint32_t> cps = Decode(eventName);
    for (uint32_t& cp : cps)
        if (cp != kInvalid) cp = ToLower(cp);
    size_t first = 0, last = cps.size();
    while (first < last && IsWhiteSpace(cps[first])) ++first;
    while (last > first && IsWhiteSpace(cps[last - 1])) --last;
    std::string out;
    bool valid = true;
    for (size_t i = first; i < last; ++i) {
        // Only the plain space inside a name becomes an underscore; other characters must pass the
        // word test themselves, and one failure rejects the whole name.
        uint32_t cp = cps[i] == ' ' ? '_' : cps[i];
        if (cp == kInvalid || !IsWord(cp)) {
            valid = false;
            break;
        }
        Encode(cp, out);
    }
    return valid ? out : "invalid_name";
}

bool MobkitServices::IsTablet() {
    const int longer = Screen::width > Screen::height ? Screen::width : Screen::height;
    // Screens whose longer side is under 800 pixels are ruled out whatever their physical size.
    if (longer < 800) return false;
    if (Application::platform != "Android" && Application::platform != "iOS") return false;
    // Pixels over dpi give inches: 1600 x 2560 at 320 dpi is 5 by 8, a diagonal of about 9.4, so a
    // tablet; 1080 x 2400 at 480 dpi is about 5.5, so not.
    const float w = static_cast<float>(Screen::width) / Screen::dpi;
    const float h = static_cast<float>(Screen::height) / Screen::dpi;
    const float diagonal = std::sqrt(w * w + h * h);
    return diagonal >= 6.5f;  // false for a diagonal that is no number
}

}  // namespace Mobkit
