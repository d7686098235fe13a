#pragma once
// Faults of a level's set-up: an object lacks a component, a reference or an asset it needs.
// Unlike the silent debug log, these reach the engine log (the program prints it) as a warning
// that names the object and its place in the hierarchy, so a content author sees them. Each
// object reports each fault once: the code that finds one usually runs every frame or on every
// entry. Main thread only.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class SetupFault {
public:
    // The warning is "Set-up fault on 'name' (/path/to/name): fault".
    static void Report(const GameObject& object, const std::string& fault);
    static void Report(const Component& component, const std::string& fault);
    static constexpr const char* kPrefix = "Set-up fault on '";
};

}  // namespace game
