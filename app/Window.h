#pragma once
// The program's window: shows the engine's side view of the scene (drawn by engine::SideView
// through the main camera). F12 saves a screenshot.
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

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
