/*
 * Implements a mutable JSON tree: building, lookup, deep copy and comparison, printing to text and
 * parsing from it. Building calls funnel into one append path for members, one for elements and
 * one for replacing, and these first convert the node to the needed kind so that keys and children
 * stay paired. Parsing runs a SAX handler that attaches each reported value to the innermost open
 * container, while printing walks the finished tree with its own stack of frames. Child slots may
 * hold a null pointer, which copying, comparing and printing treat as a NULL node. Nodes live on
 * the heap and are owned through their parent's list, so raw pointers to them survive growth of
 * that list.
 */
#include "engine/io/JSONObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace engine {

// ---------------------------------------------------------------- lifetime

void JSONObject::DestroyAll(std::vector<std::unique_ptr<JSONObject>> nodes) noexcept {
    // Each node's children are moved onto the work list before the node dies, so no
    // destructor ever sees a non-empty list and the depth of the tree costs heap, not stack.
    while (!nodes.empty()) {
        // The node is taken off the list before its children are pushed, because push_back may
        // reallocate the vector and leave a reference into it dangling.
        std::unique_ptr<JSONObject> node = std::move(nodes.back());
        nodes.pop_back();
        if (!node) continue;
        for (auto& child : node->list) nodes.push_back(std::move(child));
        // Moving the children out leaves null slots behind, so the list still has its old size.
        // Clearing it makes the destructor's emptiness test skip another DestroyAll call.
        node->list.clear();
    }
}

JSONObject::~JSONObject() {
    // A childless node costs nothing extra here. Otherwise the whole list is handed over, and the
    // nodes destroyed from it arrive with their own lists already emptied, so this branch is not
    // re-entered per level.
    if (!list.empty()) DestroyAll(std::move(list));
}

// Takes over the other node's value and children. The previous children are parked in a local
// until the end, because `other` may itself be one of them (replacing a node by its own child),
// and it must stay alive while its members are read.
JSONObject& JSONObject::operator=(JSONObject&& other) noexcept {
    if (this != &other) {
        std::vector<std::unique_ptr<JSONObject>> old = std::move(list);
        type = other.type;
        str = std::move(other.str);
        n = other.n;
        b = other.b;
        keys = std::move(other.keys);
        list = std::move(other.list);
        // Must come after the last read of `other`, which this call may destroy.
        DestroyAll(std::move(old));
    }
    return *this;
}

std::unique_ptr<JSONObject> JSONObject::Create(Type kind) { return std::make_unique<JSONObject>(kind); }
std::unique_ptr<JSONObject> JSONObject::CreateNull() { return Create(NULL_TYPE); }
std::unique_ptr<JSONObject> JSONObject::CreateObject() { return Create(OBJECT); }
std::unique_ptr<JSONObject> JSONObject::CreateArray() { return Create(ARRAY); }

std::unique_ptr<JSONObject> JSONObject::CreateString(std::string value) {
    auto node = Create(STRING);
    node->str = std::move(value);
    return node;
}

std::unique_ptr<JSONObject> JSONObject::CreateNumber(float value) {
    auto node = Create(NUMBER);
    node->n = value;
    return node;
}

std::unique_ptr<JSONObject> JSONObject::CreateBool(bool value) {
    auto node = Create(BOOL);
    node->b = value;
    return node;
}

namespace {

// Copies one node's own value (not its children).
void CopyValue(const JSONObject& from, JSONObject& to) {
    to.type = from.type;
    to.str = from.str;
    to.n = from.n;
    to.b = from.b;
    to.keys = from.keys;
}

// Exact comparison with no tolerance. 0 and -0 count as equal, which matters because -0 prints as
// 0.
bool SameNumber(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// Works through pairs of source node and empty target node. Each target is put in its parent's
// list before it is filled, so child order is kept even though the work list is processed last in,
// first out.
std::unique_ptr<JSONObject> JSONObject::Copy() const {
    auto root = std::make_unique<JSONObject>();
    std::vector<std::pair<const JSONObject*, JSONObject*>> work{{this, root.get()}};
    while (!work.empty()) {
        auto [from, to] = work.back();
        work.pop_back();
        CopyValue(*from, *to);
        to->list.reserve(from->list.size());
        for (const auto& child : from->list) {
            // The slot is created even for a null child, which therefore becomes a real NULL node
            // in the copy. The pointer queued below stays good because it addresses the heap node,
            // not the vector slot.
            to->list.push_back(std::make_unique<JSONObject>());
            if (child) work.emplace_back(child.get(), to->list.back().get());
        }
    }
    return root;
}

bool JSONObject::Equals(const JSONObject& other) const {
    // Stands in for null child pointers, so a null slot equals an explicit NULL node. Copy turns
    // the one into the other, and the result must still compare equal.
    static const JSONObject kNull;
    std::vector<std::pair<const JSONObject*, const JSONObject*>> work{{this, &other}};
    while (!work.empty()) {
        auto [a, b] = work.back();
        work.pop_back();
        if (a->type != b->type) return false;
        switch (a->type) {
            case NULL_TYPE: break;
            case STRING: if (a->str != b->str) return false; break;
            case NUMBER: if (!SameNumber(a->n, b->n)) return false; break;
            case BOOL: if (a->b != b->b) return false; break;
            case OBJECT:
                // Keys are compared as an ordered list, so {"a":1,"b":2} and {"b":2,"a":1} differ.
                // The children are then compared by the array case.
                if (a->keys != b->keys) return false;
                [[fallthrough]];
            case ARRAY:
                // The sizes must match before the loop, which indexes both lists with the same k.
                if (a->list.size() != b->list.size()) return false;
                for (std::size_t k = 0; k < a->list.size(); ++k) {
                    const JSONObject* ca = a->list[k] ? a->list[k].get() : &kNull;
                    const JSONObject* cb = b->list[k] ? b->list[k].get() : &kNull;
                    work.emplace_back(ca, cb);
                }
                break;
        }
    }
    return true;
}

// ---------------------------------------------------------------- reading

int JSONObject::AsInt() const {
    if (type != NUMBER || std::isnan(n)) return 0;
    // Bounds as floats: INT_MAX itself is not representable, 2^31 is the first value out.
    constexpr float kTooBig = 2147483648.0f;
    // A value of 3e9 gives INT_MAX here, while 2147483520, the largest float below the bound, goes
    // on to the cast.
    if (n >= kTooBig) return std::numeric_limits<int>::max();
    // The test is strict because -2147483648 is exactly representable as a float and fits in an
    // int, so it can go through the cast.
    if (n < -kTooBig) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

// Linear search that returns the address of the owning slot rather than the node, so Replace can
// swap its content and RemoveField can work out its index. The address is valid until the list
// grows or shrinks.
std::unique_ptr<JSONObject>* JSONObject::FindSlot(std::string_view key) {
    if (type != OBJECT) return nullptr;
    // The fields are public and could be changed to different lengths from outside, so the search
    // covers just the part where a key and a value both exist.
    const std::size_t count = std::min(keys.size(), list.size());
    for (std::size_t k = 0; k < count; ++k)
        if (keys[k] == key) return &list[k];
    return nullptr;
}

JSONObject* JSONObject::GetField(std::string_view key) {
    auto* slot = FindSlot(key);
    return slot ? slot->get() : nullptr;
}

const JSONObject* JSONObject::GetField(std::string_view key) const {
    // Casting const away is sound because the lookup changes nothing, and the result is handed
    // back as const.
    return const_cast<JSONObject*>(this)->GetField(key);
}

// Reads by position in an object as well as in an array. A scalar has no children, so every index
// gives null.
JSONObject* JSONObject::operator[](std::size_t index) {
    return index < list.size() ? list[index].get() : nullptr;
}

const JSONObject* JSONObject::operator[](std::size_t index) const {
    return index < list.size() ? list[index].get() : nullptr;
}

std::string JSONObject::GetString(std::string_view key, std::string defaultValue) const {
    const JSONObject* field = GetField(key);
    return field && field->type == STRING ? field->str : defaultValue;
}

int JSONObject::GetInt(std::string_view key, int defaultValue) const {
    const JSONObject* field = GetField(key);
    // A number goes through AsInt, so 2.7 reads as 2 and a stored NaN reads as 0, not as the
    // default.
    return field && field->type == NUMBER ? field->AsInt() : defaultValue;
}

float JSONObject::GetFloat(std::string_view key, float defaultValue) const {
    const JSONObject* field = GetField(key);
    return field && field->type == NUMBER ? field->n : defaultValue;
}

bool JSONObject::GetBool(std::string_view key, bool defaultValue) const {
    const JSONObject* field = GetField(key);
    return field && field->type == BOOL ? field->b : defaultValue;
}

// ---------------------------------------------------------------- building

void JSONObject::MakeEmpty(Type kind) {
    std::vector<std::unique_ptr<JSONObject>> old = std::move(list);
    list.clear();
    keys.clear();
    str.clear();
    n = 0.0f;
    b = false;
    type = kind;
    DestroyAll(std::move(old));
}

void JSONObject::Clear() { MakeEmpty(NULL_TYPE); }

void JSONObject::BecomeObject() {
    if (type == OBJECT) return;
    if (type == ARRAY) {
        keys.clear();
        // The generated keys are ordinary ones, so they can repeat later: a two-element array that
        // gets AddField("0", x) ends with keys "0", "1", "0", and a lookup of "0" finds the old
        // element.
        for (std::size_t k = 0; k < list.size(); ++k) keys.push_back(std::to_string(k));
        type = OBJECT;
        return;
    }
    MakeEmpty(OBJECT);
}

void JSONObject::BecomeArray() {
    if (type == ARRAY) return;
    if (type == OBJECT) {
        // The children stay in place and in order. The keys have to go because an array carries
        // none.
        keys.clear();
        type = ARRAY;
        return;
    }
    MakeEmpty(ARRAY);
}

// The other AddField overloads end here. The conversion must precede both pushes, since it may
// rebuild the keys or empty the node. Key and value are pushed together to keep the two lists
// paired.
JSONObject* JSONObject::AddField(std::string key, std::unique_ptr<JSONObject> value) {
    if (!value) value = CreateNull();
    BecomeObject();
    keys.push_back(std::move(key));
    list.push_back(std::move(value));
    return list.back().get();
}

// The string is copied into a new node before the conversion runs, so `value` may refer to this
// node's own `str`, which the conversion can clear.
JSONObject* JSONObject::AddField(std::string key, const std::string& value) { return AddField(std::move(key), CreateString(value)); }
// Without this overload a string literal would pick the bool one, as pointer to bool is a standard
// conversion and preferred over building a std::string. A null pointer is stored as an empty
// string.
JSONObject* JSONObject::AddField(std::string key, const char* value) { return AddField(std::move(key), CreateString(value ? value : "")); }
// Integers above 2^24 may be rounded by the float: 16777217 is stored as 16777216.
JSONObject* JSONObject::AddField(std::string key, int value) { return AddField(std::move(key), CreateNumber(static_cast<float>(value))); }
JSONObject* JSONObject::AddField(std::string key, float value) { return AddField(std::move(key), CreateNumber(value)); }
JSONObject* JSONObject::AddField(std::string key, double value) { return AddField(std::move(key), CreateNumber(static_cast<float>(value))); }
JSONObject* JSONObject::AddField(std::string key, bool value) { return AddField(std::move(key), CreateBool(value)); }
JSONObject* JSONObject::AddObject(std::string key) { return AddField(std::move(key), CreateObject()); }
JSONObject* JSONObject::AddArray(std::string key) { return AddField(std::move(key), CreateArray()); }

// Common end of the Add overloads. As in AddField, the conversion comes before the push, because
// for a scalar node it empties the list.
JSONObject* JSONObject::Add(std::unique_ptr<JSONObject> value) {
    if (!value) value = CreateNull();
    BecomeArray();
    list.push_back(std::move(value));
    return list.back().get();
}

JSONObject* JSONObject::Add(const std::string& value) { return Add(CreateString(value)); }
JSONObject* JSONObject::Add(const char* value) { return Add(CreateString(value ? value : "")); }
JSONObject* JSONObject::Add(int value) { return Add(CreateNumber(static_cast<float>(value))); }
JSONObject* JSONObject::Add(float value) { return Add(CreateNumber(value)); }
JSONObject* JSONObject::Add(double value) { return Add(CreateNumber(static_cast<float>(value))); }
JSONObject* JSONObject::Add(bool value) { return Add(CreateBool(value)); }

// Shared by the SetField overloads. A key that is not found, which includes a node that is no
// object, falls through to AddField and its conversion rules.
JSONObject* JSONObject::Replace(std::string_view key, std::unique_ptr<JSONObject> value) {
    if (!value) value = CreateNull();
    auto* slot = FindSlot(key);
    // The key is copied into a string before AddField converts the node, so the view may point at
    // text the conversion clears.
    if (!slot) return AddField(std::string(key), std::move(value));
    // The list is not resized, so `slot` is still valid for the return, and the member keeps its
    // position and key. Pointers to the former child become invalid.
    std::unique_ptr<JSONObject> old = std::exchange(*slot, std::move(value));
    if (old) DestroyAll(std::move(old->list));
    return slot->get();
}

JSONObject* JSONObject::SetField(std::string_view key, std::unique_ptr<JSONObject> value) { return Replace(key, std::move(value)); }
JSONObject* JSONObject::SetField(std::string_view key, const std::string& value) { return Replace(key, CreateString(value)); }
JSONObject* JSONObject::SetField(std::string_view key, const char* value) { return Replace(key, CreateString(value ? value : "")); }
JSONObject* JSONObject::SetField(std::string_view key, int value) { return Replace(key, CreateNumber(static_cast<float>(value))); }
JSONObject* JSONObject::SetField(std::string_view key, float value) { return Replace(key, CreateNumber(value)); }
JSONObject* JSONObject::SetField(std::string_view key, double value) { return Replace(key, CreateNumber(static_cast<float>(value))); }
JSONObject* JSONObject::SetField(std::string_view key, bool value) { return Replace(key, CreateBool(value)); }

bool JSONObject::RemoveField(std::string_view key) {
    auto* slot = FindSlot(key);
    if (!slot) return false;
    // The index is taken while `slot` still points into the list, since the erase below
    // invalidates it.
    const auto index = static_cast<std::ptrdiff_t>(slot - list.data());
    std::unique_ptr<JSONObject> old = std::move(*slot);
    list.erase(list.begin() + index);
    // Both lists lose the same index, or later keys would name the wrong values. With keys a, b,
    // a, removing "a" leaves b, a, and the next lookup of "a" finds what was the second one.
    keys.erase(keys.begin() + index);
    if (old) DestroyAll(std::move(old->list));
    return true;
}

// ---------------------------------------------------------------- printing

namespace {

void AppendString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // The bytes are read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative, pass the control-character test below and index kHex out of range.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);  // UTF-8 passes through untouched
                }
        }
    }
    out += '"';
}

void AppendNumber(std::string& out, float value) {
    // to_chars would write "inf" or "nan", which JSON does not accept.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[64];
    std::to_chars_result result;
    // Whole numbers in the range where a float still holds them exactly print as integers
    // ("3", "16777216"), never in exponent form, which ids and counts read badly in.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest round trip
    out.append(buffer, result.ptr);
}

void AppendIndent(std::string& out, std::size_t depth) {
    // Indentation stops growing at some depth: a pathologically deep tree would otherwise
    // print quadratically many tabs. The text stays valid JSON, only flatter.
    constexpr std::size_t kMaxIndent = 64;
    out += '\n';
    out.append(std::min(depth, kMaxIndent), '\t');
}

// Writes a scalar or an empty container; returns false for a container that has children
// (the caller opens it and walks them).
bool AppendLeaf(std::string& out, const JSONObject* node) {
    if (!node) {
        out += "null";
        return true;
    }
    switch (node->type) {
        case JSONObject::NULL_TYPE: out += "null"; return true;
        case JSONObject::STRING: AppendString(out, node->str); return true;
        case JSONObject::NUMBER: AppendNumber(out, node->n); return true;
        case JSONObject::BOOL: out += node->b ? "true" : "false"; return true;
        case JSONObject::OBJECT:
            // An empty container is written whole, so pretty form shows {} on one line and Print
            // gets no frame for it.
            if (node->list.empty()) { out += "{}"; return true; }
            return false;
        case JSONObject::ARRAY:
            if (node->list.empty()) { out += "[]"; return true; }
            return false;
    }
    // Reached when `type` holds a number outside the enum. Something must still be written, or the
    // key or comma before it would leave invalid JSON.
    out += "null";
    return true;
}

}  // namespace

std::string JSONObject::Print(bool pretty) const {
    struct Frame {
        // An open container and the index of its next child to write.
        const JSONObject* node;
        std::size_t next;
    };
    std::string out;
    std::vector<Frame> stack;
    auto open = [&](const JSONObject* node) {
        if (AppendLeaf(out, node)) return;
        out += node->type == OBJECT ? '{' : '[';
        stack.push_back({node, 0});
    };
    open(this);
    while (!stack.empty()) {
        // The stack size is also the indent of the children: the root's members get one tab, and
        // its closing bracket gets none.
        const std::size_t depth = stack.size();
        Frame& frame = stack.back();
        // Copied out of the frame because `open` may grow the stack and move the frames, while
        // `node` is still needed.
        const JSONObject* node = frame.node;
        if (frame.next == node->list.size()) {
            if (pretty) AppendIndent(out, depth - 1);
            out += node->type == OBJECT ? '}' : ']';
            stack.pop_back();
            continue;
        }
        // The index advances before the child is opened, so the walk resumes at the next sibling
        // once the child's frame is popped.
        const std::size_t index = frame.next++;
        if (index > 0) out += ',';
        if (pretty) AppendIndent(out, depth);
        if (node->type == OBJECT) {
            // An object with fewer keys than children still prints valid JSON, with an empty key
            // for the surplus values.
            AppendString(out, index < node->keys.size() ? std::string_view(node->keys[index]) : "");
            out += pretty ? ": " : ":";
        }
        open(node->list[index].get());  // may push: `frame` is not used after this
    }
    return out;
}

// ---------------------------------------------------------------- parsing

namespace {

// Builds the tree as nlohmann reports values. The parser walks the text iteratively and
// so does this handler (a stack of open containers), whatever the nesting depth.
class TreeBuilder {
public:
    using json = nlohmann::json;

    // Stays null until the first value arrives, which is how TryParse detects text that produced
    // nothing.
    std::unique_ptr<JSONObject> root;
    std::string error;

    bool null() { return Attach(JSONObject::CreateNull()); }
    bool boolean(bool value) { return Attach(JSONObject::CreateBool(value)); }
    // Large integers lose precision in the 32-bit float, as with the int builders.
    bool number_integer(json::number_integer_t value) { return Attach(JSONObject::CreateNumber(static_cast<float>(value))); }
    bool number_unsigned(json::number_unsigned_t value) { return Attach(JSONObject::CreateNumber(static_cast<float>(value))); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Attach(JSONObject::CreateNumber(ToFloat(value))); }
    bool string(json::string_t& value) { return Attach(JSONObject::CreateString(std::move(value))); }
    bool binary(json::binary_t&) { return Attach(JSONObject::CreateNull()); }  // not produced by text input

    explicit TreeBuilder(std::size_t maxDepth = 0) : maxDepth_(maxDepth) {}

    bool start_object(std::size_t) { return Open(JSONObject::CreateObject()); }
    bool start_array(std::size_t) { return Open(JSONObject::CreateArray()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& value) {
        pendingKey_ = std::move(value);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        // nlohmann's message starts with its own exception tag; keep only the description.
        std::string_view what = ex.what();
        // The tag looks like "[json.exception.parse_error.101] ", so the cut comes after the first
        // closing bracket and its space. A message without one is kept whole.
        if (auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
        error = "JSON parse error at byte " + std::to_string(position) + ": " + std::string(what);
        return false;  // stop; what was built so far stays
    }

private:
    // Containers not yet closed, outermost first. The pointers are borrowed from the tree under
    // `root` and stay valid as lists grow, since the nodes themselves do not move.
    std::vector<JSONObject*> open_;
    // Held back until its value arrives. A key whose value never comes is never added to the
    // object, which keeps keys and children equal in number.
    std::string pendingKey_;
    std::size_t maxDepth_ = 0;

    static float ToFloat(double value) {
        // Out-of-range doubles become infinities explicitly (the plain cast is undefined).
        constexpr double kMax = std::numeric_limits<float>::max();
        if (value > kMax) return std::numeric_limits<float>::infinity();
        if (value < -kMax) return -std::numeric_limits<float>::infinity();
        return static_cast<float>(value);
    }

    // Puts a node under the innermost open container, or makes it the root when none is open, and
    // returns its address so that Open can track it.
    JSONObject* Place(std::unique_ptr<JSONObject> node) {
        if (open_.empty()) {
            root = std::move(node);
            return root.get();
        }
        JSONObject* parent = open_.back();
        if (parent->type == JSONObject::OBJECT) parent->keys.push_back(std::move(pendingKey_));
        parent->list.push_back(std::move(node));
        return parent->list.back().get();
    }

    bool Attach(std::unique_ptr<JSONObject> node) {
        Place(std::move(node));
        return true;
    }

    bool Open(std::unique_ptr<JSONObject> node) {
        // Checked before the node is placed, so the refused container is absent from the tree.
        // With a limit of 2, `[[[` keeps two arrays and stops at the third.
        if (maxDepth_ != 0 && open_.size() >= maxDepth_) {
            error = "JSON nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;  // stop; what was built so far stays
        }
        open_.push_back(Place(std::move(node)));
        return true;
    }

    bool Close() {
        if (!open_.empty()) open_.pop_back();
        return true;
    }
};

}  // namespace

// Forwards default limits, whose zeros switch both bounds off.
bool JSONObject::TryParse(std::string_view text, std::unique_ptr<JSONObject>& out, std::string* error) {
    return TryParse(text, out, error, ParseLimits{});
}

bool JSONObject::TryParse(std::string_view text, std::unique_ptr<JSONObject>& out, std::string* error,
                          const ParseLimits& limits) {
    // Tested before the parser runs, so oversized text costs no parsing work. Text of exactly
    // maxBytes is accepted.
    if (limits.maxBytes != 0 && text.size() > limits.maxBytes) {
        out = CreateNull();
        if (error)
            *error = "JSON text of " + std::to_string(text.size()) + " bytes is longer than the limit of " +
                     std::to_string(limits.maxBytes);
        return false;
    }
    TreeBuilder builder(limits.maxDepth);
    bool clean = false;
    try {
        // Returns false when a handler callback does, as happens on a syntax error or the depth
        // limit. Text after a complete value is reported as an error too, but by then `root` holds
        // that value.
        clean = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& ex) {
        // The parser reports through the handler; this only guards against allocation faults.
        builder.error = std::string("JSON parse failed: ") + ex.what();
        clean = false;
    }
    // `out` receives a node on success and failure alike, and Parse relies on that to return a
    // usable tree without checking the result.
    out = builder.root ? std::move(builder.root) : CreateNull();
    // `error` is written on failure alone, so after a successful parse it still holds whatever the
    // caller had in it.
    if (!clean && error) *error = builder.error.empty() ? "JSON parse error" : builder.error;
    return clean;
}

std::unique_ptr<JSONObject> JSONObject::Parse(std::string_view text) {
    std::unique_ptr<JSONObject> out;
    TryParse(text, out);
    return out;
}

}  // namespace engine
