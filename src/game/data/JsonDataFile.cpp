/*
 * Reads and writes the JSON data files behind the game's tables. Load fetches text through
 * LoadText, parses it and hands the root's values to the caller's callbacks; the typed getters
 * then pick members out of each value. For writing, AddObject fills the root held by this object
 * and Save prints it. Load never touches that root, so a temporary instance is enough for reading.
 */
#include "game/data/JsonDataFile.h"

#include "engine/scene/Resources.h"

#include <exception>

#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/DebugLog.h"

namespace game {

// By default the engine's resources answer; tests replace the lookup.
JsonDataFile::ResourceTextLookup JsonDataFile::resourceTextLookup = [](const std::string& name) -> std::optional<std::string> {
    Ref<TextAsset> asset = Resources::Load<TextAsset>(name);
    if (!asset) return std::nullopt;
    return asset->text();
};

namespace {

// The shared lookup behind the typed getters. The kind must match exactly: a member holding the
// string "5" gives GetInt its default, not 5.
const JSONObject* Member(const JSONObject* node, const std::string& key, JSONObject::Type kind) {
    if (node == nullptr) throw ArgumentNullException("JsonDataFile: node");
    if (!node->IsObject()) return nullptr;
    const JSONObject* value = node->GetField(key);
    return value != nullptr && value->type == kind ? value : nullptr;
}

}  // namespace

JsonDataFile::JsonDataFile() : root_(JSONObject::CreateObject()) {}

bool JsonDataFile::Load(const std::string& path, const JsonLoadBeginHandler& onBegin,
                        const JsonElementHandler& onElement) {
    try {
        // Checked inside the try, so a missing callback ends as a logged false instead of an
        // exception for the caller.
        if (!onBegin || !onElement) throw ArgumentNullException("JsonDataFile::Load: callback");
        const std::string text = LoadText(path);
        // Returns before onBegin runs, so a caller that must tell "no text" from "loaded" has to
        // note whether onBegin was called.
        if (text.empty()) return true;
        onBegin();
        std::unique_ptr<JSONObject> parsed;
        std::string error;
        if (!JSONObject::TryParse(text, parsed, &error)) {
            // What was read before the damage is still handed over, as the lenient reader
            // always did; the file and the reason go to the engine's log.
            Debug::LogWarning("Data file " + path + " is damaged (" + error + "); only what comes before the damage is used");
        }
        if (parsed && parsed->IsObject()) {
            // Walks by position, not by key, because entries made by AddObject all share one key;
            // a lookup by name could not tell them apart.
            for (int i = 0; i < parsed->Count(); ++i) onElement(*parsed->list[static_cast<std::size_t>(i)]);
        }
        return true;
    } catch (const std::exception& e) {
        DebugLog::Log("JsonDataFile: loading " + path + " failed: " + e.what());
        Debug::LogWarning("Data file " + path + " could not be loaded: " + e.what());
        return false;
    }
}

JSONObject* JsonDataFile::AddObject() { return root_->AddObject(kEntryKey); }

bool JsonDataFile::Save(const std::string& path) {
    try {
        File::WriteAllTextAtomic(path, root_->Print(true));
        return true;
    } catch (const std::exception& e) {
        DebugLog::Log("JsonDataFile: saving " + path + " failed: " + e.what());
        return false;
    }
}

std::string JsonDataFile::GetString(const JSONObject* node, const std::string& key, const std::string& defaultValue) {
    const JSONObject* v = Member(node, key, JSONObject::STRING);
    return v != nullptr ? v->str : defaultValue;
}

int JsonDataFile::GetInt(const JSONObject* node, const std::string& key, int defaultValue) {
    const JSONObject* v = Member(node, key, JSONObject::NUMBER);
    return v != nullptr ? v->AsInt() : defaultValue;
}

float JsonDataFile::GetFloat(const JSONObject* node, const std::string& key, float defaultValue) {
    const JSONObject* v = Member(node, key, JSONObject::NUMBER);
    return v != nullptr ? v->n : defaultValue;
}

bool JsonDataFile::GetBool(const JSONObject* node, const std::string& key, bool defaultValue) {
    const JSONObject* v = Member(node, key, JSONObject::BOOL);
    return v != nullptr ? v->b : defaultValue;
}

// The lookup uses the bare file name: "data/items.json" asks for "items", so files of the same
// name in different folders share one resource.
std::string JsonDataFile::LoadText(const std::string& path) {
    try {
        if (resourceTextLookup) {
            // An asset that exists but is empty still wins, since the optional holds a value; the
            // file on disk is then not read.
            if (std::optional<std::string> text = resourceTextLookup(Path::GetFileNameWithoutExtension(path)))
                return *text;
        }
        if (!File::Exists(path)) return {};
        return File::ReadAllText(path);
    } catch (const std::exception& e) {
        DebugLog::Log("JsonDataFile: reading " + path + " failed: " + e.what());
        return {};
    }
}

}  // namespace game
