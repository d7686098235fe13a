#pragma once
// Captures: one camera drawn at a chosen size, as the side view draws it, and written as a PNG
// through the side view's writer (the screenshots of any size a developer key asks for).
#include <string>

#include "engine/object/Object.h"

namespace engine {

class Camera;

class ScreenCapture {
public:
    // Draws the camera alone into a width x height picture and writes it to path; false (with
    // an error logged) when the camera is gone, the size is empty or the file cannot be
    // written. The window's picture is drawn again next frame.
    static bool WriteCameraPNG(const Ref<Camera>& camera, int width, int height, const std::string& path);
};

}  // namespace engine
