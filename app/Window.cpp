#include "Window.h"

#include "GuiInput.h"
#include "SdlDevices.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/render/SideView.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/tools/console/DevConsole.h"
#include "game/core/GameVariable.h"

namespace app {

namespace {
// The console's record of the debug-drawing variable, looked up without declaring it: a
// declaration of a developer-only variable takes it back to its default.
std::shared_ptr<game::GameVariable> DebugDrawRecord() {
    std::shared_ptr<game::GameVariable> record;
    if (game::DevConsole* console = game::DevConsole::get_Instance())
        console->TryGetVariable(game::CharacterAnimBase::kDebugDrawVariable, record);
    return record;
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    // The screen size the window last gave the engine: a different one was set by the game.
    int appliedW = 0, appliedH = 0;

    ~Impl() {
        engine::SideView::set_pictureEachFrame(false);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        SDL_Quit();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that "open" a window nobody can see; only a
    // check of the window's picture against the headless one (TANDEM_OFFSCREEN_WINDOW=1) wants it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    const char* offscreenWanted = std::getenv("TANDEM_OFFSCREEN_WINDOW");
    const bool allowOffscreen = offscreenWanted && std::string(offscreenWanted) == "1" && name == "offscreen";
    if (name.empty() || ((name == "offscreen" || name == "dummy") && !allowOffscreen)) {
        error = "no display (SDL video driver '" + name + "'), so no window can be shown";
        SDL_Quit();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    Impl& im = *w->impl_;
    im.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE);
    if (!im.window) {
        error = SDL_GetError();
        return nullptr;
    }
    im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!im.renderer) im.renderer = SDL_CreateRenderer(im.window, -1, SDL_RENDERER_SOFTWARE);
    if (!im.renderer) {
        error = SDL_GetError();
        return nullptr;
    }
    // The screen is the window: layouts and pointer positions share its size.
    engine::Screen::SetResolution(width, height, engine::Screen::fullScreen());
    im.appliedW = width;
    im.appliedH = height;
    // The window draws the picture every frame, and the picture runs the cameras' image effects.
    engine::SideView::set_pictureEachFrame(true);
    return w;
}

Window::~Window() = default;

bool Window::PumpEvents() {
    Impl& im = *impl_;
    SDL_Event e;
    bool open = true;
    bool resized = false;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_RESIZED) resized = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
            // With the player's data, wherever the program was started from.
            const std::string path = engine::Path::Combine(engine::Application::persistentDataPath(), kScreenshotName);
            if (SaveScreenshot(path)) std::fprintf(stderr, "tandem: saved %s\n", path.c_str());
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) ToggleDebugLayer();
        ForwardSdlEvent(e);  // the input backend sees every key, mouse, touch and pad event
        FeedGuiEvent(e);     // and the immediate-mode GUI its keys, text and mouse
    }
    const int sw = engine::Screen::width(), sh = engine::Screen::height();
    if ((sw != im.appliedW || sh != im.appliedH) && sw > 0 && sh > 0) {
        // The game set a resolution: the window takes that size, and the picture is drawn at it
        // (scaled to the window when the window can't follow).
        SDL_SetWindowSize(im.window, sw, sh);
        im.appliedW = sw;
        im.appliedH = sh;
    } else if (resized) {
        // The player resized the window: the engine's screen follows, so canvases lay out for
        // it and the mouse lands where they are drawn.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(im.renderer, &w, &h);
        if (w > 0 && h > 0 && (w != sw || h != sh)) {
            engine::Screen::SetResolution(w, h, engine::Screen::fullScreen());
            im.appliedW = w;
            im.appliedH = h;
        }
    }
    return open;
}

// F3 switches the picture's debug layer, and the debug-drawing console variable with it (the
// game's own debug drawing reads it), or the layer alone when there is no console.
void Window::ToggleDebugLayer() {
    debugLayerWanted_ = !engine::SideView::debugLayer();
    if (const std::shared_ptr<game::GameVariable> record = DebugDrawRecord()) record->SetInt(debugLayerWanted_ ? 1 : 0);
    engine::SideView::set_debugLayer(debugLayerWanted_);
}

// The layer follows the variable when something else switches it on (a developer's script), and
// stays as F3 left it otherwise: a character declares the variable again when it is made anew (a
// respawn), which takes it back to 0, and F3's choice is written back rather than lost.
void Window::ApplyDebugLayer() {
    const std::shared_ptr<game::GameVariable> record = DebugDrawRecord();
    if (!record) return;
    if (record->get_AsInt() > 0) debugLayerWanted_ = true;
    else if (debugLayerWanted_) record->SetInt(1);
    engine::SideView::set_debugLayer(debugLayerWanted_);
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &width, &height);
}

void Window::Draw() {
    Render();
    SDL_RenderPresent(impl_->renderer);
}

bool Window::ReadPixels(engine::SideView::Image& shot) {
    Render();
    // Read the whole drawable as the player sees it (the logical size's viewport may be
    // letterboxed inside it).
    SDL_RenderSetLogicalSize(impl_->renderer, 0, 0);
    SDL_RenderSetViewport(impl_->renderer, nullptr);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
    if (impl_->texture) SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    shot.width = std::max(w, 0);
    shot.height = std::max(h, 0);
    shot.rgba.assign(std::size_t(shot.width) * std::size_t(shot.height) * 4u, 0);
    const bool read = w > 0 && h > 0 &&
                      SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), w * 4) == 0;
    SDL_RenderSetLogicalSize(impl_->renderer, impl_->textureW, impl_->textureH);
    return read;
}

bool Window::SaveScreenshot(const std::string& path) {
    engine::SideView::Image shot;
    if (!ReadPixels(shot)) {
        std::fprintf(stderr, "tandem: can't read the window for %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    return engine::SideView::WritePNG(shot, path);
}

void Window::Render() {
    Impl& im = *impl_;
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w <= 0 || h <= 0) return;
    // The engine draws the picture (the scene through its cameras, then the interface) at the
    // screen's size; the window only shows it, scaled to its drawable.
    const engine::SideView::Image& img = engine::SideView::Render(w, h);
    if (img.width <= 0 || img.height <= 0) return;
    if (!im.texture || im.textureW != img.width || im.textureH != img.height) {
        if (im.texture) SDL_DestroyTexture(im.texture);
        im.texture = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, img.width,
                                       img.height);
        im.textureW = img.width;
        im.textureH = img.height;
        // Mouse positions come in the picture's pixels too.
        SDL_RenderSetLogicalSize(im.renderer, img.width, img.height);
    }
    SDL_SetRenderDrawColor(im.renderer, 0, 0, 0, 255);
    SDL_RenderClear(im.renderer);
    if (im.texture) {
        SDL_UpdateTexture(im.texture, nullptr, img.rgba.data(), img.width * 4);
        SDL_RenderCopy(im.renderer, im.texture, nullptr, nullptr);
    }
}

}  // namespace app
