/*
 * Paints the widget kit's recorded commands in list order, so later ones cover earlier ones.
 * DrawWidgets works out the scale from layout to output, sets a clip for each command and hands it
 * to DrawText or DrawImage, which passes partial radial fills on to DrawRadial. Fonts and textures
 * come from one shared cache tied to a single renderer; drawing with another renderer empties it
 * first. Positions arrive with y growing upwards and are flipped by Mapping on the way to SDL.
 */
#include "WidgetDraw.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "GuiDraw.h"
#include "engine/render/Texture.h"
#include "kits/widgets/WidgetDrawList.h"

namespace app {
namespace {

using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

// A null texture is a remembered failure: the entry exists so that the conversion isn't tried
// again every frame.
struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
};

// SDL textures belong to the renderer that made them, so the renderer is kept here to notice a
// change.
struct Caches {
    std::map<std::tuple<std::string, int, bool>, TTF_Font*> fonts;  // file, pixel size, bold
    std::map<int, CachedTexture> textures;                          // by texture instance id
    SDL_Renderer* renderer = nullptr;
};

Caches& caches() {
    static Caches c;
    return c;
}

// Clamps first, then rounds to nearest: 0.5 gives 128, and 1.0 gives 255.5, cut to 255, so the
// cast never overflows.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color ToSdl(const engine::Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Screen pixels (origin bottom-left, the list's screen size) to output pixels (origin top-left).
struct Mapping {
    float sx = 1, sy = 1, outH = 0;
    SDL_FRect Rect(const engine::Rect& r) const {
        // SDL wants the top edge, hence yMax. With an output 1080 high and sy 2, a rect at y 100
        // and 50 high has its top at 1080 - 300 = 780 and is 100 high.
        return {r.x * sx, outH - r.yMax() * sy, r.width * sx, r.height * sy};
    }
    SDL_FPoint Point(float x, float y) const { return {x * sx, outH - y * sy}; }
};

SDL_Rect Whole(const SDL_FRect& r) {
    const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
    return {x0, y0, int(std::ceil(r.x + r.w)) - x0, int(std::ceil(r.y + r.h)) - y0};
}

// The size is in output pixels, so each scale opens its own font. The result is cached even when
// null, so a font that can't be opened is tried only once until the cache is released.
TTF_Font* FontFor(const WidgetDrawCommand& cmd, int size) {
    Caches& c = caches();
    const bool bold = cmd.bold;
    const std::string file = !cmd.fontFile.empty() ? cmd.fontFile : bold ? kBoldFontPath : kGuiFontPath;
    // Bold is part of the key because the style is set on the font object itself; sharing one
    // would turn regular text bold.
    const auto key = std::make_tuple(file, size, bold);
    if (const auto it = c.fonts.find(key); it != c.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font == nullptr && file != kGuiFontPath) font = TTF_OpenFont(kGuiFontPath, size);  // a missing face
    // The default bold path is already a bold face, so SDL2_ttf thickens only a font the command
    // named itself.
    if (font != nullptr && bold && !cmd.fontFile.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    c.fonts[key] = font;
    return font;
}

// The texture's pixels as an SDL texture, made once per texture.
const CachedTexture* TextureFor(SDL_Renderer* renderer, const engine::Texture* texture) {
    Caches& c = caches();
    const auto it = c.textures.find(texture->GetInstanceID());
    if (it != c.textures.end()) return it->second.texture ? &it->second : nullptr;
    // The empty entry goes in before the checks, so each early return below leaves a failure
    // behind for the lookup above. Map entries don't move, so the returned pointer lasts until the
    // cache is released.
    CachedTexture& made = c.textures[texture->GetInstanceID()];
    const auto* t2d = dynamic_cast<const engine::Texture2D*>(texture);
    if (t2d == nullptr || t2d->width() <= 0 || t2d->height() <= 0) return nullptr;
    const int w = t2d->width(), h = t2d->height();
    const std::vector<engine::Color> pixels = t2d->GetPixels();  // rows from the bottom
    std::vector<Uint8> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color& p = pixels[size_t(y) * size_t(w) + size_t(x)];
            // SDL's rows start at the top, so the order is reversed: in a texture 4 high, row 0
            // lands in row 3.
            Uint8* out = &rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
            out[0] = Channel(p.r);
            out[1] = Channel(p.g);
            out[2] = Channel(p.b);
            out[3] = Channel(p.a);
        }
    made.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (made.texture == nullptr) return nullptr;
    SDL_UpdateTexture(made.texture, nullptr, rgba.data(), w * 4);
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    made.width = w;
    made.height = h;
    return &made;
}

// A radial fill as a fan of triangles swept clockwise from the top (360), from the left around
// the bottom centre (180) or from the top around the bottom-left corner (90); the rect's clip
// cuts it to the sprite.
void DrawRadial(SDL_Renderer* renderer, const WidgetDrawCommand& cmd, const Mapping& map, const CachedTexture* tex) {
    const engine::Rect& r = cmd.rect;
    // Angles are in degrees with y upwards, so 90 points to the top and a negative amount turns
    // clockwise. A full-circle fill of 0.25 gives -90 and sweeps from the top to the right.
    float cx = r.center().x, cy = r.center().y, start = 90.0f, sweep = 360.0f;
    if (cmd.fillDirection == 3) {
        cy = r.y;
        start = 180.0f;
        sweep = 180.0f;
    } else if (cmd.fillDirection == 2) {
        cx = r.x;
        cy = r.y;
        start = 90.0f;
        sweep = 90.0f;
    }
    // The diagonal is the farthest any point of the rect can lie from any of the three centres.
    const float radius = std::hypot(r.width, r.height);
    const float amount = std::clamp(cmd.fillAmount, 0.0f, 1.0f) * sweep * (cmd.fillInvert ? 1.0f : -1.0f);
    // About one triangle per 6 degrees, and at least two: a sweep of 90 takes 15.
    const int steps = std::max(2, int(std::fabs(amount) / 6.0f));
    const SDL_Color colour = ToSdl(cmd.color);
    // Texture coordinates follow the position linearly, so points outside the rect run past the
    // sprite's area, but the clip hides them. The floor of 1e-3 avoids dividing by zero, and v is
    // flipped because the texture's rows start at the top.
    const auto vertex = [&](float x, float y) {
        const float u = cmd.uv.x + (x - r.x) / std::max(r.width, 1e-3f) * cmd.uv.width;
        const float v = 1.0f - (cmd.uv.y + (y - r.y) / std::max(r.height, 1e-3f) * cmd.uv.height);
        return SDL_Vertex{map.Point(x, y), colour, {u, v}};
    };
    std::vector<SDL_Vertex> vertices;
    for (int i = 0; i < steps; ++i) {
        const float a0 = (start + amount * float(i) / float(steps)) * float(M_PI) / 180.0f;
        const float a1 = (start + amount * float(i + 1) / float(steps)) * float(M_PI) / 180.0f;
        vertices.push_back(vertex(cx, cy));
        vertices.push_back(vertex(cx + radius * std::cos(a0), cy + radius * std::sin(a0)));
        vertices.push_back(vertex(cx + radius * std::cos(a1), cy + radius * std::sin(a1)));
    }
    SDL_RenderGeometry(renderer, tex ? tex->texture : nullptr, vertices.data(), int(vertices.size()), nullptr, 0);
}

void DrawImage(SDL_Renderer* renderer, const WidgetDrawCommand& cmd, const Mapping& map) {
    const CachedTexture* tex = cmd.texture ? TextureFor(renderer, cmd.texture.get()) : nullptr;
    if (tex) {
        // The cached texture is shared by commands, and SDL keeps its tint between draws, so it is
        // set every time. Only the plain copy below uses it; DrawRadial's geometry takes its
        // colour from the vertices.
        SDL_SetTextureColorMod(tex->texture, Channel(cmd.color.r), Channel(cmd.color.g), Channel(cmd.color.b));
        SDL_SetTextureAlphaMod(tex->texture, Channel(cmd.color.a));
    }
    // A full radial fill covers the whole rect, so it is drawn as a plain image.
    if (cmd.fillDirection >= 2 && cmd.fillAmount < 1.0f) {
        DrawRadial(renderer, cmd, map, tex);
        return;
    }
    const SDL_FRect dst = map.Rect(cmd.rect);
    if (tex) {
        // The uv rect is measured from the bottom, the source from the top: a yMax of 0.75 in a
        // texture 128 high starts at row 32.
        const SDL_Rect src{int(cmd.uv.x * float(tex->width)), int((1.0f - cmd.uv.yMax()) * float(tex->height)),
                           int(std::lround(cmd.uv.width * float(tex->width))), int(std::lround(cmd.uv.height * float(tex->height)))};
        SDL_RenderCopyF(renderer, tex->texture, &src, &dst);
        return;
    }
    // Without a usable texture the command becomes a solid rect in its colour.
    const SDL_Color c = ToSdl(cmd.color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer, &dst);
}

void DrawLine(SDL_Renderer* renderer, TTF_Font* font, const std::string& line, const SDL_Color& colour, float x, float y) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), colour);
    if (surface == nullptr) return;
    if (SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface)) {
        // Drawn at the surface's own size, as the font was already opened at output scale.
        const SDL_FRect dst{x, y, float(surface->w), float(surface->h)};
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(surface);
}

void DrawText(SDL_Renderer* renderer, const WidgetDrawCommand& cmd, const Mapping& map) {
    // A font size of 14 at a scale of 1.5 opens at 21 pixels; the minimum of 1 keeps tiny scales
    // from asking for size 0.
    const int size = std::max(1, int(std::lround(cmd.fontSize * map.sy)));
    TTF_Font* font = FontFor(cmd, size);
    if (font == nullptr) return;
    const SDL_FRect area = map.Rect(cmd.rect);
    const float lineHeight = cmd.lineHeight * map.sy;
    // Effects draw first, under the text, offset down and right (y grows downwards here).
    std::vector<std::pair<SDL_Color, SDL_FPoint>> passes;
    const float dx = cmd.effectDistance.x * map.sx, dy = cmd.effectDistance.y * map.sy;
    const SDL_Color effect = ToSdl(cmd.effectColor);
    if (cmd.effect == 1) passes.push_back({effect, {dx, dy}});
    if (cmd.effect == 2)
        for (const SDL_FPoint d : {SDL_FPoint{dx, dy}, SDL_FPoint{-dx, dy}, SDL_FPoint{dx, -dy}, SDL_FPoint{-dx, -dy}})
            passes.push_back({effect, d});
    passes.push_back({ToSdl(cmd.color), {0, 0}});
    size_t start = 0;
    // The last line has no newline, so end becomes the text's length and start moves one past it,
    // ending the loop. Empty lines draw nothing but still count as a row, which keeps the spacing.
    for (int row = 0; start <= cmd.text.size(); ++row) {
        const size_t end = std::min(cmd.text.find('\n', start), cmd.text.size());
        const std::string line = cmd.text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        float x = area.x;
        // A line wider than its area spills out evenly on both sides here, and only the clip cuts
        // it.
        if (cmd.alignment == 1) x = area.x + (area.w - float(w)) * 0.5f;
        if (cmd.alignment == 2) x = area.x + area.w - float(w);
        // Centres the glyphs within their row: with a line height of 30 and text 24 high, row 1
        // starts 33 below the top.
        const float y = area.y + float(row) * lineHeight + (lineHeight - float(h)) * 0.5f;
        for (const auto& [colour, d] : passes) DrawLine(renderer, font, line, colour, x + d.x, y + d.y);
    }
}

}  // namespace

void DrawWidgets(SDL_Renderer* renderer) {
    const std::vector<WidgetDrawCommand>& commands = WidgetDrawList::Commands();
    if (renderer == nullptr || commands.empty() || WidgetDrawList::screenWidth() <= 0 || WidgetDrawList::screenHeight() <= 0)
        return;
    Caches& c = caches();
    if (c.renderer != renderer) {
        // Must come before the assignment, since releasing also sets the stored renderer to null.
        ReleaseWidgetDrawing();
        c.renderer = renderer;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const Mapping map{float(outW) / float(WidgetDrawList::screenWidth()), float(outH) / float(WidgetDrawList::screenHeight()),
                      float(outH)};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const WidgetDrawCommand& cmd : commands) {
        // Cut to the clip rect, and radial fills to their own rect too.
        engine::Rect clip = cmd.clip;
        if (cmd.fillDirection >= 2 && cmd.fillAmount < 1.0f) {
            const float x0 = std::max(clip.x, cmd.rect.x), y0 = std::max(clip.y, cmd.rect.y);
            const float x1 = std::min(clip.xMax(), cmd.rect.xMax()), y1 = std::min(clip.yMax(), cmd.rect.yMax());
            // When the two rects don't meet, the max gives a zero size instead of a negative one,
            // and the command is skipped below.
            clip = engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
        if (clip.width <= 0 || clip.height <= 0) continue;
        const SDL_Rect clipRect = Whole(map.Rect(clip));
        SDL_RenderSetClipRect(renderer, &clipRect);
        if (cmd.kind == WidgetDrawCommand::Kind::Text) DrawText(renderer, cmd, map);
        else DrawImage(renderer, cmd, map);
    }
    // The clip is renderer state, so leaving it set would cut whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
}

// Null entries are remembered failures with nothing to free. Afterwards the cache is as new: a
// second call does nothing, and the next DrawWidgets loads things again as it needs them.
void ReleaseWidgetDrawing() {
    Caches& c = caches();
    for (auto& [key, font] : c.fonts)
        if (font != nullptr) TTF_CloseFont(font);
    for (auto& [id, tex] : c.textures)
        if (tex.texture != nullptr) SDL_DestroyTexture(tex.texture);
    c.fonts.clear();
    c.textures.clear();
    c.renderer = nullptr;
}

}  // namespace app
