#include "engine/Json.h"

#include <unordered_map>
#include <vector>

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

namespace {

// Builds the value from parser events. nlohmann's own builder inserts each member through the
// ordered map's linear lookup, which makes an object of n members cost n^2; here a member is
// appended, and an index of names is kept only for objects big enough to need one.
class Builder {
public:
    using number_integer_t = Value::number_integer_t;
    using number_unsigned_t = Value::number_unsigned_t;
    using number_float_t = Value::number_float_t;
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;

    std::optional<Value> root;
    std::string error;

    bool null() { return Put(Value(nullptr)); }
    bool boolean(bool v) { return Put(Value(v)); }
    bool number_integer(number_integer_t v) { return Put(Value(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Value(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Value(v)); }
    bool string(string_t& v) { return Put(Value(std::move(v))); }
    bool binary(binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(Value::object()); }
    bool key(string_t& k) {
        Frame& f = stack_.back();
        auto& members = f.value->get_ref<Value::object_t&>();
        if (members.size() >= kIndexFrom && f.index.empty())
            for (size_t i = 0; i < members.size(); ++i) f.index.emplace(members.begin()[i].first, i);
        size_t at = members.size();
        if (!f.index.empty()) {
            auto [it, fresh] = f.index.emplace(k, at);
            if (!fresh) at = it->second;
        } else {
            for (size_t i = 0; i < members.size(); ++i)
                if (members.begin()[i].first == k) at = i;
        }
        if (at == members.size()) members.emplace_back(std::move(k), Value());
        f.member = &members.begin()[at].second;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Value::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        if (error.empty()) error = WithoutExceptionTag(e.what());
        return false;
    }

private:
    static constexpr size_t kIndexFrom = 16;
    struct Frame {
        Value* value;
        Value* member = nullptr;  // the object member whose value comes next
        std::unordered_map<std::string, size_t> index;
    };

    bool Fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    // Puts a finished value where it belongs; returns where it now lives.
    Value* Place(Value&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &*root;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            f.value->get_ref<Value::array_t&>().push_back(std::move(v));
            return &f.value->get_ref<Value::array_t&>().back();
        }
        *f.member = std::move(v);
        return f.member;
    }
    bool Put(Value&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Value&& container) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth)
            return Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        Value* at = Place(std::move(container));
        stack_.push_back(Frame{at, nullptr, {}});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    // Pointers into arrays stay valid: a container is only appended to while it is the
    // innermost open one, and nobody holds a pointer into it then but its own frame.
    std::vector<Frame> stack_;
};

}  // namespace

std::optional<Value> Parse(std::string_view text, std::string& error) {
    Builder builder;
    bool ok = false;
    try {
        // Through Value's own parser: naming nlohmann::json here would instantiate a second
        // lexer and parser (about 20 KB of the web download).
        ok = Value::sax_parse(text.begin(), text.end(), &builder, Value::input_format_t::json, true);
    } catch (const std::exception& e) {
        builder.error = WithoutExceptionTag(e.what());
    }
    if (ok && builder.root) return std::move(builder.root);
    error = builder.error.empty() ? "not JSON" : builder.error;
    return std::nullopt;
}

std::string Dump(const Value& value) {
    return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

struct ObjectWriter::Impl {
    std::string out;
    nlohmann::detail::serializer<Value> serializer{nlohmann::detail::output_adapter<char, std::string>(out), ' ',
                                                   Value::error_handler_t::replace};
    // Values the serializer writes, refilled in place so that their storage is kept.
    Value text = std::string();
    Value number = 0.0;
    int depth = 0;
    bool first = true;
    void Write(const Value& value) { serializer.dump(value, false, false, 0); }
    void WriteText(std::string_view s) {
        text.get_ref<std::string&>().assign(s.data(), s.size());
        Write(text);
    }
};

ObjectWriter::ObjectWriter() : impl_(new Impl) {}
ObjectWriter::~ObjectWriter() {
    delete impl_;
}

void ObjectWriter::Begin() {
    impl_->out.clear();
    impl_->out.push_back('{');
    impl_->depth = 1;
    impl_->first = true;
}

void ObjectWriter::Name(std::string_view name) {
    if (!impl_->first) impl_->out.push_back(',');
    impl_->first = false;
    impl_->WriteText(name);
    impl_->out.push_back(':');
}

void ObjectWriter::Text(std::string_view name, std::string_view value) {
    Name(name);
    impl_->WriteText(value);
}

void ObjectWriter::Number(std::string_view name, double value) {
    Name(name);
    impl_->number.get_ref<double&>() = value;
    impl_->Write(impl_->number);
}

void ObjectWriter::Null(std::string_view name) {
    Name(name);
    impl_->out.append("null");
}

void ObjectWriter::Open(std::string_view name) {
    Name(name);
    impl_->out.push_back('{');
    ++impl_->depth;
    impl_->first = true;
}

void ObjectWriter::Close() {
    if (impl_->depth <= 0) return;
    impl_->out.push_back('}');
    --impl_->depth;
    impl_->first = false;
}

const std::string& ObjectWriter::Finish() {
    while (impl_->depth > 0) Close();
    return impl_->out;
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
