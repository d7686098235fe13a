/*
 * Names the input code's files through PlatformPaths and feeds a JSON file's elements to a
 * caller's callbacks, answering false when there is nothing to read.
 */
#include "game/input/InputPaths.h"

#include "engine/io/Application.h"
#include "game/core/platform/PlatformPaths.h"
#include "engine/object/Debug.h"
#include "game/data/JsonDataFile.h"

namespace game {

std::string InputPaths::AliasFile() { return PlatformPaths::GetStreamingInputPath(); }

std::string InputPaths::ProfileIndexFile() { return PlatformPaths::GetStreamingPlatformPath(); }

std::string InputPaths::DefaultBindingsFile() { return PlatformPaths::GetDefaultBindingsScriptPath(); }

std::string InputPaths::UserBindingsFile() {
    return PlatformPaths::get_PersistentFolder() + PlatformPaths::kSeparator + PlatformPaths::GetUserBindingsFileName();
}

bool LoadInputDataFile(const std::string& path, const std::function<void()>& onBegin,
                       const std::function<void(const JSONObject&)>& onElement) {
    // The shared loader treats a missing file as an empty table; here it means "not loaded".
    const std::string text = JsonDataFile::LoadText(path);
    if (text.empty()) return false;
    // This parse only proves that the root is an object before onBegin can run, so a caller that
    // clears its data there keeps it when the file is bad. The tree is not passed on: the loader
    // gets the path and supplies the elements itself.
    const std::unique_ptr<JSONObject> root = JSONObject::Parse(text);
    if (!root || !root->IsObject()) {
        Debug::LogWarning("Input data file " + path + " holds no JSON object; not loaded");
        return false;
    }
    JsonDataFile file;
    return file.Load(path, [&] { onBegin(); }, [&](const JSONObject& element) { onElement(element); });
}

}  // namespace game
