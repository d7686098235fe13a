#pragma once
// The engine's JSON object model: a tree of nodes, each of one kind, that keeps object
// members in document order (repeated keys included) and numbers as 32-bit floats, as
// the game's readers expect. Text is parsed by nlohmann-json's SAX parser into this tree.
//
// Ownership: a node owns its children (`list`); every pointer the API hands out is a
// non-owning view that stays valid while the owning tree lives and the child is not
// removed or replaced.
//
// Deep trees: parsing, copying, comparing, printing and destruction all work with explicit
// stacks, so a document nested 100000 levels deep neither overflows the call stack nor is
// rejected.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JSONObject {
public:
    // Kind codes are part of the data contract (readers compare against these numbers).
    enum Type { NULL_TYPE = 0, STRING = 1, NUMBER = 2, OBJECT = 3, ARRAY = 4, BOOL = 5 };

    // Public state, as the kit exposes it. Invariants the methods keep: an OBJECT has one
    // key per child (`keys[i]` names `list[i]`); an ARRAY has no keys; scalars have no children.
    Type type = NULL_TYPE;
    std::string str;                                 // STRING
    float n = 0.0f;                                  // NUMBER
    bool b = false;                                  // BOOL
    std::vector<std::string> keys;                   // OBJECT member names, document order
    std::vector<std::unique_ptr<JSONObject>> list;   // OBJECT member values / ARRAY elements

    JSONObject() = default;
    explicit JSONObject(Type kind) : type(kind) {}
    ~JSONObject();
    JSONObject(JSONObject&& other) noexcept = default;
    JSONObject& operator=(JSONObject&& other) noexcept;
    // Copies are explicit (`Copy()`), since a tree may be large.
    JSONObject(const JSONObject&) = delete;
    JSONObject& operator=(const JSONObject&) = delete;

    // --- Factories ---
    static std::unique_ptr<JSONObject> Create(Type kind = NULL_TYPE);
    static std::unique_ptr<JSONObject> CreateNull();
    static std::unique_ptr<JSONObject> CreateString(std::string value);
    static std::unique_ptr<JSONObject> CreateNumber(float value);
    static std::unique_ptr<JSONObject> CreateBool(bool value);
    static std::unique_ptr<JSONObject> CreateObject();
    static std::unique_ptr<JSONObject> CreateArray();

    // Deep copy of this node and everything under it.
    std::unique_ptr<JSONObject> Copy() const;
    // Deep comparison: same kinds, values, keys (in order) and children. NaN equals NaN here,
    // so that a copied tree always equals its original.
    bool Equals(const JSONObject& other) const;

    // --- Kind tests ---
    bool IsNull() const { return type == NULL_TYPE; }
    bool IsString() const { return type == STRING; }
    bool IsNumber() const { return type == NUMBER; }
    bool IsObject() const { return type == OBJECT; }
    bool IsArray() const { return type == ARRAY; }
    bool IsBool() const { return type == BOOL; }

    // The number truncated toward zero (2.7 -> 2, -2.7 -> -2). NaN gives 0 and values beyond
    // the int range saturate, instead of the undefined conversion. Non-numbers give 0.
    int AsInt() const;
    int i() const { return AsInt(); }

    // --- Lookup (the first member with the key wins when keys repeat) ---
    int Count() const { return static_cast<int>(list.size()); }
    JSONObject* GetField(std::string_view key);
    const JSONObject* GetField(std::string_view key) const;
    bool HasField(std::string_view key) const { return GetField(key) != nullptr; }
    // Null when the key is missing (or this is not an object).
    JSONObject* operator[](std::string_view key) { return GetField(key); }
    const JSONObject* operator[](std::string_view key) const { return GetField(key); }
    // Null when the index is out of range.
    JSONObject* operator[](std::size_t index);
    const JSONObject* operator[](std::size_t index) const;

    // Typed member readers: the default when this is not an object, the key is missing or
    // the member is of another kind. No conversion between kinds is made.
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool GetBool(std::string_view key, bool defaultValue = false) const;

    // --- Building ---
    // AddField appends a member (never replacing one of the same key) and returns the new
    // child. On a node that is not an object the kit's conversions apply: an ARRAY becomes an
    // OBJECT whose existing elements get their index ("0", "1", ...) as key; a NULL or scalar
    // node becomes an empty OBJECT first. A null unique_ptr adds a NULL node.
    JSONObject* AddField(std::string key, std::unique_ptr<JSONObject> value);
    JSONObject* AddField(std::string key, const std::string& value);
    JSONObject* AddField(std::string key, const char* value);
    JSONObject* AddField(std::string key, int value);
    JSONObject* AddField(std::string key, float value);
    JSONObject* AddField(std::string key, double value);
    JSONObject* AddField(std::string key, bool value);
    JSONObject* AddObject(std::string key);
    JSONObject* AddArray(std::string key);

    // Add appends an unkeyed element and returns it. A node that is not an ARRAY becomes one
    // first: an OBJECT keeps its values as elements and drops its keys, a NULL or scalar node
    // starts empty. (So a NULL node that is never added to prints `null`, and one that is
    // added to prints as an array.)
    JSONObject* Add(std::unique_ptr<JSONObject> value);
    JSONObject* Add(const std::string& value);
    JSONObject* Add(const char* value);
    JSONObject* Add(int value);
    JSONObject* Add(float value);
    JSONObject* Add(double value);
    JSONObject* Add(bool value);

    // SetField replaces the value of the first member with the key, in place, or adds the
    // member when there is none. Returns the new child.
    JSONObject* SetField(std::string_view key, std::unique_ptr<JSONObject> value);
    JSONObject* SetField(std::string_view key, const std::string& value);
    JSONObject* SetField(std::string_view key, const char* value);
    JSONObject* SetField(std::string_view key, int value);
    JSONObject* SetField(std::string_view key, float value);
    JSONObject* SetField(std::string_view key, double value);
    JSONObject* SetField(std::string_view key, bool value);

    // Removes the first member with the key; false when there was none.
    bool RemoveField(std::string_view key);
    // As the kit does: drops every child and value and makes this a NULL node.
    void Clear();

    // --- Text ---
    // Compact form has no whitespace: {"a":1,"b":"x"}. Pretty form puts one member per line,
    // indented with tabs (at most 64 deep, so deep trees stay linear in size), and parses
    // back to the same tree. Numbers: integral values without
    // a decimal point, others in the shortest form that reads back as the same float.
    // NaN and infinities have no JSON form and print as `null`.
    std::string Print(bool pretty = false) const;

    // Lenient parse: never throws. Empty or blank text, or text that fails at its first
    // value, gives a NULL node. Broken text gives the tree built up to the error (open
    // containers stay, a member whose value never came is left out: `{"a":1,"b":` gives
    // {"a":1}). A UTF-8 byte-order mark at the start is skipped; garbage after a complete
    // value is ignored (the value is kept).
    static std::unique_ptr<JSONObject> Parse(std::string_view text);
    // Same tree as Parse, stored in `out`; returns true only when the whole text was one
    // well-formed value. On false, `error` (when given) says what went wrong and at which
    // byte offset.
    static bool TryParse(std::string_view text, std::unique_ptr<JSONObject>& out,
                         std::string* error = nullptr);
    // Bounds for text from outside (save files, data a player can edit); 0 means unbounded.
    struct ParseLimits {
        std::size_t maxBytes = 0;  // longer text is refused unread (out becomes a NULL node)
        std::size_t maxDepth = 0;  // containers open at once; the parse stops at the next one
    };
    // TryParse within the limits: false, with what was exceeded in `error`, when the text
    // breaks one of them.
    static bool TryParse(std::string_view text, std::unique_ptr<JSONObject>& out, std::string* error,
                         const ParseLimits& limits);

private:
    // Destroys a list of subtrees without recursing per level.
    static void DestroyAll(std::vector<std::unique_ptr<JSONObject>> nodes) noexcept;
    void MakeEmpty(Type kind);
    void BecomeObject();
    void BecomeArray();
    JSONObject* Replace(std::string_view key, std::unique_ptr<JSONObject> value);
    std::unique_ptr<JSONObject>* FindSlot(std::string_view key);
};

}  // namespace engine
