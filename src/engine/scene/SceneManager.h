#pragma once
// Scenes by build index: the build settings (assets/build.json) and the loads behind
// Application::LoadLevel and friends.
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"

namespace engine {

struct Scene;

// assets/build.json: {"scenes": ["scenes/Demo.scene.json", ...]}; index = position in the list.
class BuildSettings {
public:
    struct Entry {
        std::string path;  // under assets/
        std::string name;  // file name without ".scene.json" / ".json"
    };
    // The list for the current assets folder (read once per folder; a broken file is logged and empty).
    static const std::vector<Entry>& Scenes();
    // -1 when no scene has that name, path, or path without its scene file suffix.
    static int IndexOf(const std::string& nameOrPath);
};

class SceneManager {
public:
    // Loads a level at once (the program's first scene; tests). False, with an error logged,
    // when the level is unknown or its file is broken; then nothing loaded changes.
    static bool LoadLevelNow(int index, bool additive = false);
    // Loads a scene file that need not be in the build settings (tests, tools).
    static bool LoadSceneFile(const std::string& path, bool additive = false, int buildIndex = -1);
    static Scene* FindLoaded(int index);
    static Scene* FindLoaded(const std::string& name);
};

}  // namespace engine
