#pragma once
// The program's window: shows the engine's picture (engine::SideView: the scene through its
// cameras with the widget kit, the canvases and the debug GUI painted over it), the very image a
// headless screenshot holds. A resolution the game sets (Screen::SetResolution) resizes the
// window; a window the player resizes sets the screen. F12 saves a screenshot of what the
// window shows, kScreenshotName in the player's data folder; F3 switches the picture's debug layer.
#include <memory>
#include <string>

#include "engine/render/SideView.h"

namespace app {

class Window {
public:
    static constexpr const char* kScreenshotName = "tandem-screenshot.png";
    // Null (with the reason in `error`) when SDL can't open a window.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles window events; false once the user closed the window.
    bool PumpEvents();
    // Draws the loaded scenes.
    void Draw();
    // Saves what the window shows (the scene with everything drawn over it) as a PNG; false
    // (with a log line) when it can't be read or written.
    bool SaveScreenshot(const std::string& path);
    // What the window shows, read back from its drawable; false when it can't be read.
    bool ReadPixels(engine::SideView::Image& out);
    // The size of the window's drawable in pixels.
    void DrawableSize(int& width, int& height) const;
    // Each frame after the step: the picture's debug layer as F3 and the debug-drawing console
    // variable have it (see the source).
    void ApplyDebugLayer();

private:
    Window() = default;
    // Draws a frame into the renderer without showing it.
    void Render();
    // F3: flips the debug layer.
    void ToggleDebugLayer();
    bool debugLayerWanted_ = false;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
