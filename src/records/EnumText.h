// Enumerations whose text forms are their member names. The kind names of saved boards and
// level designs ("DINOSAUR", "CHARACTER") are such texts, so they come from the declaration
// itself and can never drift from a separate table.
//
//   RUMBLOX_ENUM(CharacterType, DINOSAUR, CHARACTER)
//
// declares `enum class CharacterType : int32_t` with the values 0, 1, ... in order (members take
// no explicit values) and makes EnumName / EnumFromName / EnumCount work for it.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace enum_text {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The n-th name of a stringised member list "A, B, C"; empty when out of range.
constexpr std::string_view Nth(std::string_view list, int n) {
    if (n < 0) return {};
    for (int i = 0;; ++i) {
        size_t comma = list.find(',');
        if (i == n) return Trim(list.substr(0, comma));
        if (comma == std::string_view::npos) return {};
        list.remove_prefix(comma + 1);
    }
}

constexpr int Count(std::string_view list) {
    int n = 1;
    for (char c : list) n += c == ',';
    return n;
}

constexpr bool Plain(std::string_view list) {
    return list.find('=') == std::string_view::npos;
}

}  // namespace enum_text

#define RUMBLOX_ENUM(Name, ...)                                                                  \
    enum class Name : int32_t { __VA_ARGS__ };                                                   \
    static_assert(enum_text::Plain(#__VA_ARGS__), #Name ": members take their values in order"); \
    constexpr std::string_view EnumMembers(Name) {                                               \
        return #__VA_ARGS__;                                                                     \
    }

template <class E>
constexpr int EnumCount() {
    return enum_text::Count(EnumMembers(E{}));
}

// The member's name; empty for a value that names no member.
template <class E>
constexpr std::string_view EnumName(E value) {
    return enum_text::Nth(EnumMembers(E{}), static_cast<int>(value));
}

// Exact, case-sensitive match of a member name.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view text) {
    for (int i = 0; i < EnumCount<E>(); ++i)
        if (enum_text::Nth(EnumMembers(E{}), i) == text) return static_cast<E>(i);
    return std::nullopt;
}
