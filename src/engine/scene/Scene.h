#pragma once
// A loaded scene: the game objects that belong to it.
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    std::string name;
    std::string path;
    int buildIndex = -1;
    int handle = 0;
    bool isLoaded = true;
    // Objects of this scene in creation order (roots and children alike).
    std::vector<GameObject*> objects;

    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return int(GetRootGameObjects().size()); }
};

}  // namespace engine
