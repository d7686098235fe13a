/*
 * Paints the engine's canvas draw list through an SDL renderer. DrawCanvases builds the list,
 * derives one Mapping from engine pixels to renderer pixels, sets the clip for each command and
 * hands it to DrawImage or DrawText, which end in SDL geometry, fill or copy calls. Fonts and
 * textures are made on first use by FontFor and TextureFor and stay in the one Cache behind C().
 * SDL textures belong to the renderer that made them, so a change of renderer empties the cache
 * first. The cache holds raw handles, so ReleaseCanvasDrawing has to run while SDL_ttf and the
 * renderer still exist.
 */
#include "CanvasDraw.h"

#include "GuiDraw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/Device.h"
#include "engine/ui/CanvasDrawList.h"

namespace app {
namespace {

using engine::CanvasDrawCommand;
using engine::Image;

// Both maps may hold null as a remembered failure, so code that walks them must test a handle
// before freeing it.
struct Cache {
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // file and pixel size
    std::map<int, SDL_Texture*> textures;                    // by texture instance id
    // The renderer the cached textures were made with; null before the first drawing and after a
    // release.
    SDL_Renderer* renderer = nullptr;
};
Cache& C() {
    static Cache c;
    return c;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(const engine::Color& c) { return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Engine screens count pixels from the bottom left; SDL from the top left, at the window's size.
struct Mapping {
    // The scales are renderer pixels per engine pixel, while height stays in engine pixels because
    // the flip happens before scaling. With a 1280x720 screen on a 2560x1440 output both scales
    // are 2, and (10, 700) maps to (20, 40).
    float sx = 1, sy = 1, height = 0;
    SDL_FPoint operator()(engine::Vector2 p) const { return SDL_FPoint{p.x * sx, (height - p.y) * sy}; }
    SDL_Rect Rect(const engine::Rect& r) const {
        // After the flip the engine's upper edge, yMax, has the smaller SDL y, so this corner is
        // the top left that SDL_Rect expects.
        const SDL_FPoint a = (*this)(engine::Vector2(r.xMin(), r.yMax()));
        return SDL_Rect{int(std::floor(a.x)), int(std::floor(a.y)), int(std::ceil(r.width * sx)), int(std::ceil(r.height * sy))};
    }
};

TTF_Font* FontFor(const std::string& file, int size) {
    if (size <= 0) return nullptr;
    // The name is resolved before the key is made, so an empty name and the default path share one
    // cache entry.
    const std::string path = file.empty() ? std::string(kGuiFontPath) : file;
    auto key = std::make_pair(path, size);
    auto it = C().fonts.find(key);
    if (it != C().fonts.end()) return it->second;
    TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(path.c_str(), size) : nullptr;
    // The fallback is stored under the requested path. It is a separate handle even if the default
    // font is already open at this size, so closing each entry once is correct.
    if (!font && path != kGuiFontPath && TTF_WasInit()) font = TTF_OpenFont(kGuiFontPath, size);
    C().fonts[key] = font;  // a missing font is not looked for again
    return font;
}

// Pixels are uploaded the first time an instance id is seen; later calls return the stored handle,
// null included, until the cache is released.
SDL_Texture* TextureFor(SDL_Renderer* renderer, const engine::Texture* texture) {
    const auto* t2 = dynamic_cast<const engine::Texture2D*>(texture);
    // The cast gives null for a null pointer as well as for a texture of another type, so one test
    // covers both.
    if (!t2 || t2->width() <= 0 || t2->height() <= 0) return nullptr;
    auto it = C().textures.find(t2->GetInstanceID());
    if (it != C().textures.end()) return it->second;
    const std::vector<engine::Color32> pixels = t2->GetPixels32();
    SDL_Texture* tex = nullptr;
    // The row copy below reads width times height pixels, so a shorter array would be read past
    // its end.
    if (pixels.size() == size_t(t2->width()) * size_t(t2->height())) {
        tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t2->width(), t2->height());
        if (tex) {
            // The engine's rows start at the bottom.
            std::vector<engine::Color32> rows(pixels.size());
            const size_t w = size_t(t2->width()), h = size_t(t2->height());
            // Row y lands in row h - 1 - y; with four rows, row 0 goes to row 3. SDL takes the
            // first row as the top of the image.
            for (size_t y = 0; y < h; ++y) std::copy_n(pixels.begin() + long(y * w), w, rows.begin() + long((h - 1 - y) * w));
            SDL_UpdateTexture(tex, nullptr, rows.data(), int(w * 4));
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    }
    C().textures[t2->GetInstanceID()] = tex;
    return tex;
}

// A quad of four screen points (bottom-left, top-left, top-right, bottom-right), textured when given.
void Quad(SDL_Renderer* renderer, const Mapping& m, const std::array<engine::Vector2, 4>& p, const SDL_Color& colour,
          SDL_Texture* texture = nullptr, const engine::Rect& uv = engine::Rect(0, 0, 1, 1)) {
    // SDL's v runs downwards, so it is one minus the engine's. For the full rectangle the bottom
    // corners get v = 1 and the top ones v = 0, which matches the flipped rows in TextureFor.
    const float u0 = uv.xMin(), u1 = uv.xMax(), v0 = 1.0f - uv.yMin(), v1 = 1.0f - uv.yMax();
    const SDL_Vertex v[4] = {{m(p[0]), colour, {u0, v0}}, {m(p[1]), colour, {u0, v1}},
                             {m(p[2]), colour, {u1, v1}}, {m(p[3]), colour, {u1, v0}}};
    // Two triangles that share the diagonal from bottom left to top right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
}

engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t) { return engine::Vector2::LerpUnclamped(a, b, t); }

// The part of the quad a horizontal or vertical fill shows.
std::array<engine::Vector2, 4> LinearFill(const CanvasDrawCommand& cmd) {
    // Works on a copy of the corners: the edge at the fill's origin stays and the opposite edge
    // slides towards it, so rotated quads keep their slant.
    auto p = cmd.corners;
    const float a = cmd.fillAmount;
    if (cmd.fillMethod == Image::FillMethod::Horizontal) {
        if (cmd.fillOrigin == 0) {  // from the left
            // With corners from x = 0 to 100 and an amount of 0.25, the right edge moves to x =
            // 25; the branch below would instead move the left edge to x = 75.
            p[2] = Lerp(p[1], p[2], a);
            p[3] = Lerp(p[0], p[3], a);
        } else {
            p[1] = Lerp(p[2], p[1], a);
            p[0] = Lerp(p[3], p[0], a);
        }
    } else if (cmd.fillOrigin == 0) {  // from the bottom
        p[1] = Lerp(p[0], p[1], a);
        p[2] = Lerp(p[3], p[2], a);
    } else {
        p[0] = Lerp(p[1], p[0], a);
        p[3] = Lerp(p[2], p[3], a);
    }
    return p;
}

// A radial fill as a fan of triangles from its origin point.
void RadialFill(SDL_Renderer* renderer, const Mapping& m, const CanvasDrawCommand& cmd, const SDL_Color& colour) {
    const auto& c = cmd.corners;
    const engine::Vector2 centre = (c[0] + c[2]) * 0.5f;
    float span = 360.0f, start = -90.0f;  // Radial360 from the bottom
    engine::Vector2 pivot = centre;
    if (cmd.fillMethod == Image::FillMethod::Radial360) {
        static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        start = starts[std::clamp(cmd.fillOrigin, 0, 3)];
    } else if (cmd.fillMethod == Image::FillMethod::Radial180) {
        span = 180.0f;
        static const int edge[4][2] = {{0, 3}, {0, 1}, {1, 2}, {3, 2}};  // bottom, left, top, right
        static const float starts[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        const int o = std::clamp(cmd.fillOrigin, 0, 3);
        pivot = (c[size_t(edge[o][0])] + c[size_t(edge[o][1])]) * 0.5f;
        start = starts[o];
    } else {
        span = 90.0f;
        static const float starts[4] = {0.0f, -90.0f, 180.0f, 90.0f};  // corners BL, TL, TR, BR
        const int o = std::clamp(cmd.fillOrigin, 0, 3);
        pivot = c[size_t(o)];
        start = starts[o];
    }
    const float sweep = span * cmd.fillAmount * (cmd.fillClockwise ? -1.0f : 1.0f);
    // A clockwise sweep is negative, so it begins at the far end of the span. A corner fill from
    // the bottom left with amount 0.5 starts at 0 + 90 and sweeps -45, from straight up to the
    // diagonal direction.
    if (cmd.fillClockwise && cmd.fillMethod != Image::FillMethod::Radial360) start += span;
    const float radius = engine::Vector2::Distance(c[0], c[2]);
    // About one step per six degrees, with at least two for tiny sweeps. A sweep of 45 degrees
    // gives 7 steps, hence 8 outer points and 7 triangles.
    const int steps = std::max(2, int(std::fabs(sweep) / 6.0f));
    std::vector<SDL_Vertex> verts;
    // Vertex 0 is the pivot that each triangle shares. Texture coordinates stay zero because the
    // fan is drawn without a texture.
    verts.push_back({m(pivot), colour, {0, 0}});
    for (int i = 0; i <= steps; ++i) {
        const float deg = start + sweep * float(i) / float(steps);
        const engine::Vector2 dir(std::cos(deg * engine::Mathf::Deg2Rad), std::sin(deg * engine::Mathf::Deg2Rad));
        // Clip the ray to the quad's bounding box.
        engine::Vector2 p = pivot + dir * radius;
        p.x = std::clamp(p.x, cmd.rect.xMin(), cmd.rect.xMax());
        p.y = std::clamp(p.y, cmd.rect.yMin(), cmd.rect.yMax());
        verts.push_back({m(p), colour, {0, 0}});
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < int(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer, nullptr, verts.data(), int(verts.size()), indices.data(), int(indices.size()));
}

void DrawImage(SDL_Renderer* renderer, const Mapping& m, const CanvasDrawCommand& cmd) {
    const SDL_Color colour = ToSdl(cmd.color);
    SDL_Texture* texture = cmd.texture ? TextureFor(renderer, cmd.texture.get()) : nullptr;
    // A fill of 1 or more skips this branch and is drawn as a whole quad at the end, with its
    // texture.
    if (cmd.imageType == Image::Type::Filled && cmd.fillAmount < 1.0f) {
        if (cmd.fillMethod == Image::FillMethod::Horizontal || cmd.fillMethod == Image::FillMethod::Vertical)
            Quad(renderer, m, LinearFill(cmd), colour);
        else
            RadialFill(renderer, m, cmd, colour);
        return;
    }
    if (cmd.imageType == Image::Type::Sliced && !cmd.fillCenter && !texture) {
        // Only the border band: four strips inside the rectangle.
        const engine::Rect r = cmd.rect;
        const engine::Vector4 b = cmd.border;
        // The border's components read x left, y bottom, z right, w top, in engine coordinates;
        // m.Rect flips each strip.
        const engine::Rect strips[4] = {engine::Rect(r.x, r.y, r.width, b.y), engine::Rect(r.x, r.yMax() - b.w, r.width, b.w),
                                        engine::Rect(r.x, r.y, b.x, r.height), engine::Rect(r.xMax() - b.z, r.y, b.z, r.height)};
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        for (const auto& s : strips) {
            const SDL_Rect sr = m.Rect(s);
            SDL_RenderFillRect(renderer, &sr);
        }
        return;
    }
    Quad(renderer, m, cmd.corners, colour, texture, cmd.uvRect);
}

void DrawText(SDL_Renderer* renderer, const Mapping& m, const CanvasDrawCommand& cmd) {
    // The font is opened at its final pixel size instead of being stretched: size 14 at scale 1.5
    // opens at 21. The minimum of 1 keeps FontFor from refusing the size.
    const int pixelSize = std::max(1, int(std::lround(float(cmd.fontSize) * m.sy)));
    TTF_Font* font = FontFor(cmd.fontFile, pixelSize);
    if (!font) return;
    // The handle is shared through the cache and keeps its style, so the style is set for each
    // text, plain included. Bit 1 is bold, bit 2 italic.
    TTF_SetFontStyle(font, ((cmd.fontStyle & 1) ? TTF_STYLE_BOLD : 0) | ((cmd.fontStyle & 2) ? TTF_STYLE_ITALIC : 0));
    const SDL_Rect area = m.Rect(cmd.rect);
    const float lineHeight = cmd.lineHeight * m.sy;
    const float total = lineHeight * float(cmd.lines.size());
    // Alignment counts row by row through a 3 by 3 grid: 5 gives row 1 and column 2, middle right.
    const int row = int(cmd.alignment) / 3, column = int(cmd.alignment) % 3;
    float y = float(area.y);
    if (row == 1) y += (float(area.h) - total) * 0.5f;
    if (row == 2) y += float(area.h) - total;
    const SDL_Color colour = ToSdl(cmd.color);
    for (const std::string& line : cmd.lines) {
        if (!line.empty()) {
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), colour);
            if (surface) {
                if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface)) {
                    float x = float(area.x);
                    if (column == 1) x += (float(area.w) - float(surface->w)) * 0.5f;
                    if (column == 2) x += float(area.w) - float(surface->w);
                    // Centred in its line box, as the measure's line height is a little taller.
                    const float top = y + (lineHeight - float(surface->h)) * 0.5f;
                    const SDL_Rect dst{int(std::lround(x)), int(std::lround(top)), surface->w, surface->h};
                    SDL_SetTextureAlphaMod(t, colour.a);
                    SDL_RenderCopy(renderer, t, nullptr, &dst);
                    SDL_DestroyTexture(t);
                }
                SDL_FreeSurface(surface);
            }
        }
        // Runs for empty lines too, so blank lines keep their height.
        y += lineHeight;
    }
}

}  // namespace

void DrawCanvases(SDL_Renderer* renderer) {
    if (!renderer) return;
    if (C().renderer != renderer) {
        // The release also clears the stored renderer, so the new one must be recorded after it.
        ReleaseCanvasDrawing();
        C().renderer = renderer;
    }
    const auto& commands = engine::CanvasDrawList::Build();
    if (commands.empty()) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The minimum of 1 avoids dividing by zero when the screen reports no size.
    const int sw = std::max(engine::Screen::width(), 1), sh = std::max(engine::Screen::height(), 1);
    const Mapping m{float(w) / float(sw), float(h) / float(sh), float(sh)};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const CanvasDrawCommand& cmd : commands) {
        // SDL keeps a clip until it is changed, so an unclipped command has to switch it off or it
        // would inherit the previous one.
        if (cmd.clipped) {
            const SDL_Rect clip = m.Rect(cmd.clip);
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        switch (cmd.kind) {
            case CanvasDrawCommand::Kind::Image:
            case CanvasDrawCommand::Kind::RawImage: DrawImage(renderer, m, cmd); break;
            case CanvasDrawCommand::Kind::Text: DrawText(renderer, m, cmd); break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Call before SDL_DestroyRenderer, which frees the renderer's textures itself, and before
// TTF_Quit. A second call finds empty maps and does nothing more.
void ReleaseCanvasDrawing() {
    for (auto& [key, font] : C().fonts)
        if (font) TTF_CloseFont(font);
    for (auto& [id, tex] : C().textures)
        if (tex) SDL_DestroyTexture(tex);
    C().fonts.clear();
    C().textures.clear();
    C().renderer = nullptr;
}

}  // namespace app
