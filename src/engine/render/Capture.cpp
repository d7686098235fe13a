#include "engine/render/Capture.h"

#include <stb/stb_image_write.h>

#include "engine/object/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"

namespace engine {

namespace {

// A capture is many times the window's size: it is written with the writer's quickest settings
// (one filter for every row, the lightest compression), which are put back afterwards.
class QuickPngSettings {
public:
    QuickPngSettings() : level_(stbi_write_png_compression_level), filter_(stbi_write_force_png_filter) {
        stbi_write_png_compression_level = 1;
        stbi_write_force_png_filter = 1;
    }
    ~QuickPngSettings() {
        stbi_write_png_compression_level = level_;
        stbi_write_force_png_filter = filter_;
    }
    QuickPngSettings(const QuickPngSettings&) = delete;
    QuickPngSettings& operator=(const QuickPngSettings&) = delete;

private:
    int level_, filter_;
};

}  // namespace

bool ScreenCapture::WriteCameraPNG(const Ref<Camera>& camera, int width, int height, const std::string& path) {
    if (!camera || width <= 0 || height <= 0) {
        Debug::LogError("Cannot capture " + path + ": no camera or an empty size");
        return false;
    }
    const SideView::Image& image = SideView::Render(camera, width, height);
    const QuickPngSettings quick;
    return SideView::WritePNG(image, path);
}

}  // namespace engine
