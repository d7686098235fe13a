#include "game/input/InputPaths.h"

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"

namespace game {

std::string InputPaths::AliasFile() { return Path::Combine(Application::streamingAssetsPath(), "InputMappings.json"); }

std::string InputPaths::ProfileIndexFile() {
    const int code = static_cast<int>(Application::platform());
    return Path::Combine(Application::streamingAssetsPath(), code == 0 || code == 1 ? "InputMac.json" : "InputDefault.json");
}

std::string InputPaths::DefaultBindingsFile() { return Path::Combine(Application::dataPath(), "input/bindings_desktop.cfg"); }

std::string InputPaths::UserBindingsFile() { return Path::Combine(Application::persistentDataPath(), "user_bindings.cfg"); }

bool LoadInputDataFile(const std::string& path, const std::function<void()>& onBegin,
                       const std::function<void(const JSONObject&)>& onElement) {
    if (!File::Exists(path)) return false;
    std::unique_ptr<JSONObject> root;
    try {
        root = JSONObject::Parse(File::ReadAllText(path));
    } catch (const std::exception& e) {
        Debug::LogWarning("input: " + path + ": " + e.what());
        return false;
    }
    if (!root || !root->IsObject()) return false;
    onBegin();
    for (int i = 0; i < root->Count(); ++i)
        if (const JSONObject* element = (*root)[static_cast<std::size_t>(i)]) onElement(*element);
    return true;
}

}  // namespace game
