#pragma once
// The program's window: shows the engine's side view of the scene (drawn by engine::SideView
// through the main camera) with the widget kit, the canvases and the debug GUI over it. F12
// saves a screenshot of what the window shows.
#include <memory>
#include <string>

namespace app {

class Window {
public:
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

private:
    Window() = default;
    // Draws a frame into the renderer without showing it.
    void Render();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
