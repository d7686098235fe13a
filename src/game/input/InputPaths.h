#pragma once
// Where the input code's files are and how it reads its JSON data files.
#include <functional>
#include <string>

#include "engine/io/JSONObject.h"
#include "game/core/Prelude.h"

namespace game {

class InputPaths {
public:
    // The joystick-name alias file and the control-profile index, in the streaming assets.
    static std::string AliasFile();
    static std::string ProfileIndexFile();
    // The shipped bindings script of this platform.
    static std::string DefaultBindingsFile();
    // The one file the player's saved bindings are written to (the writable data folder).
    static std::string UserBindingsFile();
};

// Calls onBegin, then onElement with each member value of the file's root object. False when
// nothing could be loaded (missing, empty, or not a JSON object).
bool LoadInputDataFile(const std::string& path, const std::function<void()>& onBegin,
                       const std::function<void(const JSONObject&)>& onElement);

}  // namespace game
