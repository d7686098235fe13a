#include "Window.h"

#include "SdlDevices.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"

namespace app {

namespace {
constexpr float kPixelsPerUnit = 48.0f;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    bool ttf = false;
    int width = 0, height = 0;

    ~Impl() {
        if (font) TTF_CloseFont(font);
        if (ttf) TTF_Quit();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    SDL_Point ToScreen(const engine::Vector3& p) const {
        return {int(float(width) * 0.5f + p.x * kPixelsPerUnit), int(float(height) * 0.5f - p.y * kPixelsPerUnit)};
    }

    void DrawLabel(const std::string& text, int x, int y) {
        if (!font || text.empty()) return;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{220, 220, 220, 255});
        if (!s) return;
        if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s)) {
            SDL_Rect dst{x, y, s->w, s->h};
            SDL_RenderCopy(renderer, t, nullptr, &dst);
            SDL_DestroyTexture(t);
        }
        SDL_FreeSurface(s);
    }

    void DrawObject(engine::GameObject* go) {
        if (!go->activeInHierarchy()) return;
        SDL_Point c = ToScreen(go->transformPtr_()->position());
        SDL_SetRenderDrawColor(renderer, 255, 200, 80, 255);
        SDL_RenderDrawLine(renderer, c.x - 6, c.y, c.x + 6, c.y);
        SDL_RenderDrawLine(renderer, c.x, c.y - 6, c.x, c.y + 6);
        DrawLabel(go->name(), c.x + 8, c.y - 18);
    }
};

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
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
    // Names are a nicety: without the font the crosses still show.
    if (TTF_Init() == 0) {
        im.ttf = true;
        im.font = TTF_OpenFont(kFontPath, 12);
    }
    return w;
}

Window::~Window() = default;

bool Window::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) open = false;
        ForwardSdlEvent(e);  // the input backend sees every key, mouse, touch and pad event
    }
    return open;
}

void Window::Draw() {
    Impl& im = *impl_;
    SDL_GetRendererOutputSize(im.renderer, &im.width, &im.height);
    SDL_SetRenderDrawColor(im.renderer, 24, 28, 38, 255);
    SDL_RenderClear(im.renderer);
    // The axes through the origin, for orientation.
    SDL_SetRenderDrawColor(im.renderer, 60, 66, 80, 255);
    SDL_Point o = im.ToScreen(engine::Vector3::zero);
    SDL_RenderDrawLine(im.renderer, 0, o.y, im.width, o.y);
    SDL_RenderDrawLine(im.renderer, o.x, 0, o.x, im.height);
    engine::Runtime& rt = engine::Runtime::Get();
    for (auto& s : rt.Scenes())
        for (engine::GameObject* go : s->objects) im.DrawObject(go);
    for (engine::GameObject* go : rt.DontDestroyScene()->objects) im.DrawObject(go);
    SDL_RenderPresent(im.renderer);
}

}  // namespace app
