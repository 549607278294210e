// JSON records on nlohmann-json.
//
// Records are plain structs declared with RUMBLOX_JSON_RECORD(Type, fields...) - the ordered
// counterpart of NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT:
//   - written through nlohmann::ordered_json, so members come out in declaration order, and
//     compactly (no white space);
//   - read by member name: an absent (or null) member keeps the field's default, members no
//     field names are ignored.
// The reading half is ours rather than nlohmann's `value()` so that a rejected text says where
// it went wrong ("liLvData[2].liEOData[0].lv: expected an integer, found a string") - these
// texts come from remote configuration and old saves, and the log line is all we get. Nothing
// here throws into the caller: parse errors come back as a message.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Json {

using Value = nlohmann::ordered_json;

// Every text parsed here comes from outside (store, files, remote, scripts), so parsing is
// bounded: nesting deeper than kMaxDepth is refused (nothing downstream walks such a value
// without recursing), and objects are built in linear time whatever their member count.
inline constexpr int kMaxDepth = 64;

// Parses a whole text (trailing garbage is an error). On failure returns nothing and sets
// `error` to a one-line reason with the position. Of two members with one name the last wins.
std::optional<Value> Parse(std::string_view text, std::string& error);
// Compact text; invalid UTF-8 in strings is replaced rather than failing the write.
std::string Dump(const Value& value);
const char* TypeName(const Value& value);

// Writes JSON objects member by member into a kept buffer, in the bytes Dump gives the same
// tree (numbers, escapes and replaced invalid UTF-8 alike): a line logged in the middle of a
// battle costs no tree and, once the buffer has grown, no allocation. Members are written as
// given; a caller with repeated names folds them first, as a tree would.
class ObjectWriter {
public:
    ObjectWriter();
    ~ObjectWriter();
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    // Starts a new text (the previous one is dropped) with the outermost object open.
    void Begin();
    void Text(std::string_view name, std::string_view value);
    void Number(std::string_view name, double value);
    void Null(std::string_view name);
    // A member whose value is an object, open until the matching Close.
    void Open(std::string_view name);
    void Close();
    // Closes whatever is open; the text stays valid until the next Begin.
    const std::string& Finish();

private:
    struct Impl;
    void Name(std::string_view name);
    Impl* impl_;
};

// Walks a parsed value into a record, remembering the path for the error message.
class Reader {
public:
    template <class T>
    bool Member(const Value& object, const char* name, T& field);
    template <class T>
    bool Read(const Value& j, T& out);

    bool Fail(const std::string& what);
    bool Expect(const Value& j, bool ok, const char* expected);
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
bool Reader::Member(const Value& object, const char* name, T& field) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return true;
    size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += name;
    bool ok = Read(*it, field);
    if (ok) path_.resize(mark);
    return ok;
}

template <class T>
bool Reader::Read(const Value& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!Expect(j, j.is_boolean(), "a boolean")) return false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!Read(j, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        using Lim = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(Lim::max())) return Fail("integer " + j.dump() + " out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < static_cast<int64_t>(Lim::min()) || v > static_cast<int64_t>(Lim::max()))
                return Fail("integer " + j.dump() + " out of range");
            out = static_cast<T>(v);
            return true;
        }
        // 3.0 is an integer written by a tool that knows only doubles; 2.5 is not.
        if (j.is_number_float()) {
            double v = j.get<double>();
            if (std::trunc(v) != v || v < static_cast<double>(Lim::min()) ||
                v > static_cast<double>(Lim::max()))
                return Fail("expected an integer, found " + j.dump());
            out = static_cast<T>(v);
            return true;
        }
        return Expect(j, false, "an integer");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!Expect(j, j.is_number(), "a number")) return false;
        out = static_cast<T>(j.get<double>());
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!Expect(j, j.is_string(), "a text")) return false;
        out = j.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!Expect(j, j.is_array(), "an array")) return false;
        T items(j.size());
        size_t mark = path_.size();
        for (size_t i = 0; i < j.size(); ++i) {
            path_ += '[' + std::to_string(i) + ']';
            if (!Read(j[i], items[i])) return false;
            path_.resize(mark);
        }
        out = std::move(items);
        return true;
    } else {
        // A record declared with RUMBLOX_JSON_RECORD, found by argument-dependent lookup.
        if (!Expect(j, j.is_object(), "an object")) return false;
        return JsonRead(j, out, *this);
    }
}

// Reads a record from text. On failure `out` is left as it was and `error` says why.
template <class T>
bool FromText(std::string_view text, T& out, std::string& error) {
    std::optional<Value> parsed = Parse(text, error);
    if (!parsed) return false;
    T record{};
    Reader reader;
    if (!reader.Read(*parsed, record)) {
        error = reader.error();
        return false;
    }
    out = std::move(record);
    return true;
}

template <class T>
std::string ToText(const T& record) {
    Value j = record;
    return Dump(j);
}

}  // namespace Json

#define RUMBLOX_JSON_READ_MEMBER(v1) \
    if (!rumblox_json_r.Member(rumblox_json_j, #v1, rumblox_json_t.v1)) return false;

#define RUMBLOX_JSON_RECORD(Type, ...)                                                                       \
    template <class BasicJsonType,                                                                           \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    inline void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                        \
    inline bool JsonRead(const ::Json::Value& rumblox_json_j, Type& rumblox_json_t,                          \
                         ::Json::Reader& rumblox_json_r) {                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(RUMBLOX_JSON_READ_MEMBER, __VA_ARGS__))                     \
        return true;                                                                                         \
    }
