#pragma once
// The loader and writer that the game's JSON tables share, the text loader that decides where a
// data file's text comes from, and typed member readers with defaults.
#include <functional>
#include <optional>
#include <string>

#include "engine/io/JSONObject.h"
#include "engine/object/Delegate.h"
#include "game/core/Prelude.h"

namespace game {

// Called once before the elements, so a reader can clear its table.
using JsonLoadBeginHandler = Delegate<void()>;
// Called with each top-level value of the file.
using JsonElementHandler = Delegate<void(const JSONObject&)>;

class JsonDataFile {
public:
    // The member name under which AddObject files every entry.
    static constexpr const char* kEntryKey = "entry";

    JsonDataFile();

    // Hands each member value of the file's root object to onElement, in document order. An
    // empty or missing file calls nothing and answers true (the caller's table stays as it was).
    // False only when a fault was caught (parsing, or a callback that threw); what the callbacks
    // did before it stays done.
    bool Load(const std::string& path, const JsonLoadBeginHandler& onBegin, const JsonElementHandler& onElement);
    // A new empty object appended to the root under the entry key, for the caller to fill.
    JSONObject* AddObject();
    // Writes the root as indented JSON, replacing the file. False (logged) when writing failed.
    bool Save(const std::string& path);
    JSONObject& get_Root() { return *root_; }

    // Typed readers of one member of an object node: the default when the node is not an
    // object, the key is missing or the member has another kind (no conversions). The node is
    // required (ArgumentNullException).
    static std::string GetString(const JSONObject* node, const std::string& key, const std::string& defaultValue);
    static int GetInt(const JSONObject* node, const std::string& key, int defaultValue);
    static float GetFloat(const JSONObject* node, const std::string& key, float defaultValue);
    static bool GetBool(const JSONObject* node, const std::string& key, bool defaultValue);

    // The text of a data file: a resource text asset named like the file (its name without
    // folder and extension) wins; otherwise the file's text; otherwise (or on a read fault,
    // logged) the empty string.
    static std::string LoadText(const std::string& path);

    // Where LoadText finds resource text assets by name: the text, or nullopt when there is no
    // such asset. The resources module connects it; unset means no resources.
    using ResourceTextLookup = std::function<std::optional<std::string>(const std::string& name)>;
    static ResourceTextLookup resourceTextLookup;

private:
    std::unique_ptr<JSONObject> root_;
};

}  // namespace game
