#include "Window.h"

#include "CanvasDraw.h"
#include "GuiDraw.h"
#include "SdlDevices.h"
#include "WidgetDraw.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/io/Device.h"
#include "engine/render/SideView.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/data/console/ConsoleVariable.h"

namespace app {

namespace {
// F3 switches the picture's debug layer through the debug-drawing console variable (which the
// program applies each frame), or directly when there is no console.
void ToggleDebugLayer() {
    const bool on = !engine::SideView::debugLayer();
    game::ConsoleVariable debugDraw(game::CharacterAnimBase::kDebugDrawVariable, 0);
    if (debugDraw.get_IsBound()) debugDraw.SetInt(on ? 1 : 0);
    engine::SideView::set_debugLayer(on);
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    bool ttf = false;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;

    ~Impl() {
        ReleaseWidgetDrawing();
        ReleaseCanvasDrawing();
        if (texture) SDL_DestroyTexture(texture);
        if (font) TTF_CloseFont(font);
        if (ttf) TTF_Quit();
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
    im.width = width;
    im.height = height;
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
    // Without the font the GUI still draws its boxes.
    if (TTF_Init() == 0) {
        im.ttf = true;
        im.font = TTF_OpenFont(kGuiFontPath, 14);
    }
    return w;
}

Window::~Window() = default;

bool Window::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat && SaveScreenshot("tandem-screenshot.png"))
            std::fprintf(stderr, "tandem: saved tandem-screenshot.png\n");
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && !e.key.repeat) ToggleDebugLayer();
        ForwardSdlEvent(e);  // the input backend sees every key, mouse, touch and pad event
        FeedGuiEvent(e);     // and the immediate-mode GUI its keys, text and mouse
    }
    // The engine's screen is the window's drawable, so canvases lay out for it and the mouse
    // (in window pixels) lands where they are drawn.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    if (w > 0 && h > 0 && (w != engine::Screen::width() || h != engine::Screen::height()))
        engine::Screen::SetResolution(w, h, engine::Screen::fullScreen());
    return open;
}

void Window::Draw() {
    Render();
    SDL_RenderPresent(impl_->renderer);
}

bool Window::SaveScreenshot(const std::string& path) {
    Render();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    engine::SideView::Image shot;
    shot.width = w;
    shot.height = h;
    shot.rgba.resize(std::size_t(std::max(w, 0)) * std::size_t(std::max(h, 0)) * 4u);
    if (w <= 0 || h <= 0 || SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.rgba.data(), w * 4) != 0) {
        std::fprintf(stderr, "tandem: can't read the window for %s (%s)\n", path.c_str(), SDL_GetError());
        return false;
    }
    return engine::SideView::WritePNG(shot, path);
}

void Window::Render() {
    Impl& im = *impl_;
    SDL_GetRendererOutputSize(im.renderer, &im.width, &im.height);
    if (im.width <= 0 || im.height <= 0) return;
    // The engine draws the side view through the main camera; the window only shows it.
    const engine::SideView::Image& img = engine::SideView::Render(im.width, im.height);
    if (!im.texture || im.textureW != img.width || im.textureH != img.height) {
        if (im.texture) SDL_DestroyTexture(im.texture);
        im.texture = SDL_CreateTexture(im.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, img.width,
                                       img.height);
        im.textureW = img.width;
        im.textureH = img.height;
    }
    if (im.texture) {
        SDL_UpdateTexture(im.texture, nullptr, img.rgba.data(), img.width * 4);
        SDL_RenderCopy(im.renderer, im.texture, nullptr, nullptr);
    }
    DrawWidgets(im.renderer);       // the widget kit's screens over the scene
    DrawCanvases(im.renderer);      // the canvas UI, in sorting order, over the scene and the widget kit
    DrawGui(im.renderer, im.font);  // the debug panels and the console on top
}

}  // namespace app
