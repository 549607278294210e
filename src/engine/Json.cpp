#include "engine/Json.h"

namespace Json {

namespace {
// nlohmann prefixes every message with "[json.exception.parse_error.101] "; the log line reads
// better without it.
std::string WithoutExceptionTag(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string_view::npos) text.remove_prefix(close + 2);
    }
    return std::string(text);
}
}  // namespace

std::optional<Value> Parse(std::string_view text, std::string& error) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const Value::exception& e) {
        error = WithoutExceptionTag(e.what());
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::string Dump(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

const char* TypeName(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null:
            return "null";
        case Value::value_t::object:
            return "an object";
        case Value::value_t::array:
            return "an array";
        case Value::value_t::string:
            return "a text";
        case Value::value_t::boolean:
            return "a boolean";
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
            return "an integer";
        case Value::value_t::number_float:
            return "a number";
        default:
            return "a value of another kind";
    }
}

bool Reader::Fail(const std::string& what) {
    error_ = path_.empty() ? what : path_ + ": " + what;
    return false;
}

bool Reader::Expect(const Value& j, bool ok, const char* expected) {
    if (ok) return true;
    return Fail(std::string("expected ") + expected + ", found " + TypeName(j));
}

}  // namespace Json
