/*
 * Connects the immediate-mode GUI to SDL in both directions. For output, DrawGui walks the sorted
 * draw commands, sets the clip for each one and fills a rectangle, outlines a texture's place or
 * passes text to DrawText, which splits it into lines for DrawLine. For input, FeedGuiEvent
 * translates SDL events into GuiInput pushes, with GuiKeyFromSdl supplying the key codes. The two
 * directions share no state in this code.
 */
#include "GuiDraw.h"

#include "SdlDevices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/GUI.h"

namespace app {
namespace {

// Values outside 0 to 1 are clamped, so 1.2 gives 255; 0.25 gives 63.75 + 0.5, cut to 64.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// No vertical flip is made: GUI rectangles are used as counted from the top, like SDL's. Rounding
// sizes up keeps a rectangle 0.4 pixels wide visible as one pixel.
SDL_Rect ToSdl(const engine::Rect& r) {
    return SDL_Rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                    static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
}

void SetClip(SDL_Renderer* renderer, const engine::Rect& clip) {
    const SDL_Rect c = ToSdl(clip);
    SDL_RenderSetClipRect(renderer, &c);
}

// One line of text in the style's alignment, inside `area`.
void DrawLine(SDL_Renderer* renderer, TTF_Font* font, const std::string& line, const engine::GuiDrawCommand& cmd,
              const engine::Rect& area, float y) {
    if (line.empty()) return;
    const SDL_Color colour{Channel(cmd.color.r), Channel(cmd.color.g), Channel(cmd.color.b), Channel(cmd.color.a)};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), colour);
    if (surface == nullptr) return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture != nullptr) {
        const int column = static_cast<int>(cmd.alignment) % 3;  // left, centre, right
        float x = area.x;
        // A line wider than its area starts left of it: 140 pixels in an area of 100 starts 20
        // pixels before the edge, and the command's clip decides what shows.
        if (column == 1) x = area.x + (area.width - static_cast<float>(surface->w)) * 0.5f;
        if (column == 2) x = area.xMax() - static_cast<float>(surface->w);
        const SDL_Rect dst{static_cast<int>(x), static_cast<int>(y), surface->w, surface->h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
        // The texture has its own copy of the pixels, so it and the surface are freed separately,
        // and the surface also when no texture could be made.
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

void DrawText(SDL_Renderer* renderer, TTF_Font* font, const engine::GuiDrawCommand& cmd) {
    if (font == nullptr) return;
    if (TTF_FontHeight(font) != cmd.fontSize) TTF_SetFontSize(font, cmd.fontSize);
    std::vector<std::string> lines;
    std::string current;
    for (char c : cmd.text) {
        if (c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The text after the last line break is added here, so "a\n" gives two lines and an empty text
    // gives one empty line. The count matters for the vertical alignment below.
    lines.push_back(current);
    // Read after the size is set, since the line skip depends on the font's current size.
    const float lineHeight = static_cast<float>(TTF_FontLineSkip(font));
    const float total = lineHeight * static_cast<float>(lines.size());
    // Dividing by 3 gives the row and DrawLine's remainder the column: 7 is row 2, column 1, lower
    // centre.
    const int row = static_cast<int>(cmd.alignment) / 3;  // upper, middle, lower
    float y = cmd.rect.y;
    if (row == 1) y = cmd.rect.y + (cmd.rect.height - total) * 0.5f;
    if (row == 2) y = cmd.rect.yMax() - total;
    for (const std::string& line : lines) {
        DrawLine(renderer, font, line, cmd, cmd.rect, y);
        y += lineHeight;
    }
}

}  // namespace

void DrawGui(SDL_Renderer* renderer, TTF_Font* font) {
    if (renderer == nullptr) return;
    // Without blending SDL would ignore the alpha of the rectangles and write them as opaque.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const engine::GuiDrawCommand& cmd : engine::GUI::SortedDrawCommands()) {
        SetClip(renderer, cmd.clip);
        const SDL_Rect rect = ToSdl(cmd.rect);
        switch (cmd.kind) {
            case engine::GuiDrawCommand::Kind::Rect:
                SDL_SetRenderDrawColor(renderer, Channel(cmd.color.r), Channel(cmd.color.g), Channel(cmd.color.b),
                                       Channel(cmd.color.a));
                SDL_RenderFillRect(renderer, &rect);
                break;
            case engine::GuiDrawCommand::Kind::Text: DrawText(renderer, font, cmd); break;
            case engine::GuiDrawCommand::Kind::Texture:
                // Textures have no pixels in the front end yet: show where they go.
                SDL_SetRenderDrawColor(renderer, Channel(cmd.color.r), Channel(cmd.color.g), Channel(cmd.color.b), 96);
                SDL_RenderDrawRect(renderer, &rect);
                break;
        }
    }
    // The clip would otherwise stay on the renderer and cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
}

int GuiKeyFromSdl(SDL_Keycode key) {
    // The GUI's key codes are the engine's, so the input backend's table serves both.
    return static_cast<int>(KeyCodeFromSdl(key));
}

void FeedGuiEvent(const SDL_Event& event) {
    using engine::EventType;
    using engine::GuiInput;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int code = GuiKeyFromSdl(event.key.keysym.sym);
            // Code 0 means the key has no engine counterpart, so neither its press nor its release
            // is queued.
            if (code != 0) GuiInput::PushKey(code, event.type == SDL_KEYDOWN);
            break;
        }
        // Typed characters come from this event as UTF-8, already shaped by keyboard layout and
        // modifiers; the key events above carry key codes.
        case SDL_TEXTINPUT: GuiInput::PushText(event.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL counts buttons from 1 (left, middle, right); the GUI from 0 (left, right, middle).
            const int b = event.button.button;
            // Right and middle swap places, so SDL's 3 becomes 1 and 2 stays 2. Further buttons
            // shift down by one: 4 becomes 3.
            const int button = b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : b - 1;
            GuiInput::PushMouse(event.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp,
                                static_cast<float>(event.button.x), static_cast<float>(event.button.y), button);
            break;
        }
        case SDL_MOUSEMOTION:
            // The motion state is a mask of the buttons held, so a nonzero value means a drag with
            // at least one button down.
            GuiInput::PushMouse(event.motion.state != 0 ? EventType::MouseDrag : EventType::MouseMove,
                                static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            // The wheel rolled towards the user (negative y) scrolls the content up.
            GuiInput::PushScroll(static_cast<float>(-event.wheel.y));
            break;
        default: break;
    }
}

}  // namespace app
