#include "engine/render/Capture.h"

#include "engine/object/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"

namespace engine {

bool ScreenCapture::WriteCameraPNG(const Ref<Camera>& camera, int width, int height, const std::string& path) {
    if (!camera || width <= 0 || height <= 0) {
        Debug::LogError("Cannot capture " + path + ": no camera or an empty size");
        return false;
    }
    return SideView::WritePNG(SideView::Render(camera, width, height), path);
}

}  // namespace engine
