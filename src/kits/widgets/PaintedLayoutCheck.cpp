/*
 * Turns one frame's merged paint list into texts with their painted extent, then reports those
 * that overlap or overrun. CollectPaintedFrame walks the items once to measure texts, note where
 * objects paint images and list opaque covers, then goes over the texts again to drop the unseen
 * ones and find a box for the rest. FindLayoutFaults works on that snapshot alone, so it can also
 * judge a frame filled in by hand. Rectangles are screen pixels with y upward throughout; only the
 * message text turns them top-down.
 */
#include "kits/widgets/PaintedLayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Fonts.h"
#include "engine/render/Texture.h"
#include "engine/render/UiPaint.h"
#include "engine/ui/CanvasDrawList.h"
#include "kits/widgets/UiPaintOrder.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/WidgetAssets.h"
#include "kits/widgets/WidgetDrawList.h"

namespace kits::widgets {
namespace {

using engine::Rect;

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Empty(const Rect& r) { return r.width <= 0.0f || r.height <= 0.0f; }

bool Holds(const Rect& outer, const Rect& inner, float tolerance) {
    return inner.xMin() >= outer.xMin() - tolerance && inner.xMax() <= outer.xMax() + tolerance &&
           inner.yMin() >= outer.yMin() - tolerance && inner.yMax() <= outer.yMax() + tolerance;
}

// The lines as the painter places them in `rect` (screen pixels, origin bottom-left): each line
// centred in its line box by the face's height, the block at the top, middle or bottom (`row`),
// each line left, centred or right (`column`). Empty when nothing is painted.
Rect InkOfLines(const std::vector<std::string>& lines, const Rect& rect, const engine::FontChain& font, float size,
                float lineHeight, int row, int column) {
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    // Example: a rect 100 high, two lines of 20 and `row` 1 give total 40 and top 30. With ascent
    // plus descent 16, the first line's ink starts 2 below its line box, so 32 below the rect's
    // top.
    const float total = lineHeight * float(lines.size());
    float top = 0.0f;  // down from the rect's top
    if (row == 1) top = (rect.height - total) * 0.5f;
    if (row == 2) top = rect.height - total;
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (const std::string& line : lines) {
        const float width = line.empty() ? 0.0f : font.LineWidth(line, size);
        // A line without width adds no ink but still moves `top` down, so blank lines keep their
        // place in the block.
        if (width > 0.0f) {
            float x = rect.x;
            if (column == 1) x += (rect.width - width) * 0.5f;
            if (column == 2) x += rect.width - width;
            const float glyphTop = top + (lineHeight - (ascent + descent)) * 0.5f;
            const float upper = rect.yMax() - glyphTop, lower = upper - (ascent + descent);
            if (!any) {
                x0 = x, x1 = x + width, y0 = lower, y1 = upper;
                any = true;
            } else {
                x0 = std::min(x0, x), x1 = std::max(x1, x + width), y0 = std::min(y0, lower), y1 = std::max(y1, upper);
            }
        }
        top += lineHeight;
    }
    return any ? Rect::MinMaxRect(x0, y0, x1, y1) : Rect();
}

// Whether the texture's part shows no see-through pixel (sampled on a grid): a picture with holes
// or soft edges hides nothing for sure.
bool OpaqueTexture(const engine::Texture* texture, const Rect& uv) {
    if (texture == nullptr || !texture->HasPixels()) return true;  // painted as its colour alone
    const int w = texture->width(), h = texture->height();
    if (w <= 0 || h <= 0) return true;
    constexpr int kGrid = 6;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            // Samples sit in the middle of the grid cells: over uv 0..1 the first u is 0.5 / 6 =
            // 0.083, pixel 5 of a texture 64 wide. The clamp below puts a uv outside 0..1 on an
            // edge pixel.
            const float u = uv.x + uv.width * (float(i) + 0.5f) / kGrid, v = uv.y + uv.height * (float(j) + 0.5f) / kGrid;
            const int px = std::clamp(int(u * float(w)), 0, w - 1), py = std::clamp(int(v * float(h)), 0, h - 1);
            if (texture->SamplePoint(px, py).a < 0.95f) return false;
        }
    return true;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

std::string Describe(const PaintedText& t, float screenHeight) {
    return Quoted(t.text) + " (" + t.name + " at " + DescribeScreenRect(t.ink, screenHeight) + ")";
}

std::string ObjectName(const engine::GameObject* go) { return go ? go->name() : std::string("?"); }

}  // namespace

std::string DescribeScreenRect(const Rect& rect, float screenHeight) {
    char buffer[96];
    // The top edge is measured downward: on a screen 720 high, a rect with y 600 and height 40 has
    // yMax 640 and prints 80. Values are rounded to whole pixels.
    std::snprintf(buffer, sizeof buffer, "%.0f,%.0f %.0fx%.0f", double(rect.x), double(screenHeight - rect.yMax()),
                  double(rect.width), double(rect.height));
    return buffer;
}

std::string LayoutFault::Describe(float screenHeight) const {
    switch (kind) {
        case Kind::Overlap:
            // The full qualification is needed: inside this member a plain Describe would find
            // LayoutFault::Describe, not the helper that takes a PaintedText.
            return kits::widgets::Describe(text, screenHeight) + " overlaps " + kits::widgets::Describe(other, screenHeight) +
                   " over " + DescribeScreenRect(area, screenHeight);
        case Kind::OutsideBox:
            return kits::widgets::Describe(text, screenHeight) + " runs outside its box " + text.boxName + " at " +
                   DescribeScreenRect(text.box, screenHeight);
        case Kind::OutsideClip:
            return kits::widgets::Describe(text, screenHeight) + " is cut by its clip at " +
                   DescribeScreenRect(text.clip, screenHeight);
        case Kind::OutsideScreen:
            return kits::widgets::Describe(text, screenHeight) + " runs off the screen";
    }
    return {};
}

PaintedFrame CollectPaintedFrame() {
    PaintedFrame frame;
    const float screenW = float(engine::Screen::width()), screenH = float(engine::Screen::height());
    frame.screen = Rect(0, 0, screenW, screenH);
    const std::vector<UiPaintItem> items = UiPaintOrder::Build();
    // The widget list may have been laid out for another screen size than the canvases'.
    const float ww = float(WidgetDrawList::screenWidth()), wh = float(WidgetDrawList::screenHeight());
    // A widget list laid out 1280 wide on a screen 1920 wide gives wsx 1.5, so x 100 becomes 150.
    // A list without a size keeps its numbers, which also avoids dividing by zero.
    const float wsx = ww > 0 ? screenW / ww : 1.0f, wsy = wh > 0 ? screenH / wh : 1.0f;
    const auto widgetRect = [&](const Rect& r) { return Rect(r.x * wsx, r.y * wsy, r.width * wsx, r.height * wsy); };

    // Where each object paints its image, for the texts below it to find their box.
    std::unordered_map<const engine::GameObject*, Rect> images;
    // Held back until the walk ends: whether a text is hidden depends on covers painted after it,
    // which are not known yet when it is met.
    std::vector<std::pair<PaintedText, const engine::GameObject*>> texts;
    int order = 0;
    for (const UiPaintItem& item : items) {
        // Counted for skipped items too, so texts and covers of both systems compare on one scale.
        ++order;
        const engine::GameObject* go = nullptr;
        PaintedText t;
        if (const WidgetDrawCommand* c = item.widget) {
            go = c->widget ? c->widget->gameObject().get() : nullptr;
            const Rect clip = widgetRect(c->clip);
            if (c->kind != WidgetDrawCommand::Kind::Text) {
                const Rect rect = widgetRect(c->rect);
                // emplace keeps the first rectangle when an object paints several images. An image
                // too faint to be seen makes no box.
                if (go && c->color.a >= kPaintedTextMinAlpha) images.emplace(go, rect);
                // A cover has to hide for certain: nearly full alpha, no partial fill, a painted
                // centre and no see-through sample. Its rectangle is cut to the clip, since it
                // paints nothing beyond that.
                if (c->color.a >= 0.95f && c->fillAmount >= 1.0f && c->fillCenter && OpaqueTexture(c->texture.get(), c->uv))
                    frame.covers.push_back({Intersection(rect, clip), order, ObjectName(go)});
                continue;
            }
            if (c->color.a < kPaintedTextMinAlpha) continue;
            const engine::FontChain& font = WidgetFont::FaceChain(c->fontFile, c->fontName, c->bold, c->italic);
            t.text = c->text;
            // Widget lines start at the rect's top (`row` 0). The font size scales by the vertical
            // factor alone, and the ink's width follows from that size.
            t.ink = InkOfLines(engine::uipaint::SplitLines(c->text), widgetRect(c->rect), font, c->fontSize * wsy,
                               c->lineHeight * wsy, 0, std::clamp(c->alignment, 0, 2));
            t.clipped = true;
            t.clip = clip;
            t.alpha = c->color.a;
        } else if (const engine::CanvasDrawCommand* c = item.canvas) {
            go = c->graphic ? c->graphic->gameObject().get() : nullptr;
            if (c->kind != engine::CanvasDrawCommand::Kind::Text) {
                if (go && c->color.a >= kPaintedTextMinAlpha) images.emplace(go, c->rect);
                const bool filled = c->imageType != engine::Image::Type::Filled || c->fillAmount >= 1.0f;
                const bool centre = c->imageType != engine::Image::Type::Sliced || c->fillCenter;
                if (c->color.a >= 0.95f && filled && centre && OpaqueTexture(c->texture.get(), c->uvRect))
                    frame.covers.push_back({c->clipped ? Intersection(c->rect, c->clip) : c->rect, order, ObjectName(go)});
                continue;
            }
            if (c->color.a < kPaintedTextMinAlpha) continue;
            const engine::FontChain& font = engine::FontChain::Get(c->fontFile, (c->fontStyle & 1) != 0, (c->fontStyle & 2) != 0);
            t.text = c->text;
            // The alignment counts row by row, three columns each: 5 gives row 5 / 3 = 1 and
            // column 5 % 3 = 2, so middle right.
            t.ink = InkOfLines(c->lines, c->rect, font, float(c->fontSize), c->lineHeight, int(c->alignment) / 3,
                               int(c->alignment) % 3);
            t.clipped = c->clipped;
            t.clip = c->clip;
            t.alpha = c->color.a;
        } else {
            continue;
        }
        t.name = ObjectName(go);
        t.order = order;
        if (!Empty(t.ink)) texts.emplace_back(std::move(t), go);
    }
    for (auto& [text, go] : texts) {
        PaintedText& t = text;
        // Nothing of a text cut away whole, or off the screen, is painted.
        if (Empty(Intersection(t.ink, frame.screen)) || (t.clipped && Empty(Intersection(t.ink, t.clip)))) continue;
        // A text an opaque image painted later hides entirely is not seen.
        const bool hidden = std::any_of(frame.covers.begin(), frame.covers.end(), [&t](const PaintedCover& c) {
            // One cover must hold the whole ink by itself; two that hide half each don't count. A
            // cover painted earlier lies beneath the text and hides nothing.
            return c.order > t.order && Holds(c.rect, t.ink, 0.0f);
        });
        if (hidden) continue;
        // The box: the nearest ancestor that paints an image (images paint before the texts
        // they hold); the screen when none does.
        t.box = frame.screen;
        // The search starts at the parent, so an image painted by the text's own object is not
        // taken as its box.
        for (engine::Ref<engine::Transform> up = go ? go->transform()->parent() : engine::Ref<engine::Transform>(); up;
             up = up->parent()) {
            const auto found = images.find(up->gameObject().get());
            if (found == images.end()) continue;
            t.box = found->second;
            t.boxName = up->gameObject()->name();
            break;
        }
        frame.texts.push_back(std::move(t));
    }
    return frame;
}

std::vector<LayoutFault> FindLayoutFaults(const PaintedFrame& frame, float tolerance) {
    std::vector<LayoutFault> faults;
    for (size_t i = 0; i < frame.texts.size(); ++i) {
        const PaintedText& t = frame.texts[i];
        LayoutFault fault;
        fault.text = t;
        // The tests go from the screen inward and stop at the first that fails, so a text gets at
        // most one of these three faults. A text whose box is the screen has an empty boxName and
        // skips the last test.
        if (!Holds(frame.screen, t.ink, tolerance)) {
            fault.kind = LayoutFault::Kind::OutsideScreen;
            faults.push_back(fault);
        } else if (t.clipped && !Holds(t.clip, t.ink, tolerance)) {
            fault.kind = LayoutFault::Kind::OutsideClip;
            faults.push_back(fault);
        } else if (!t.boxName.empty() && !Holds(t.box, t.ink, tolerance)) {
            fault.kind = LayoutFault::Kind::OutsideBox;
            faults.push_back(fault);
        }
        for (size_t j = i + 1; j < frame.texts.size(); ++j) {
            const PaintedText& u = frame.texts[j];
            Rect shared = Intersection(t.ink, u.ink);
            // Only ink that both clips let through can collide on the screen, so parts scrolled
            // out of a panel don't count.
            if (t.clipped) shared = Intersection(shared, t.clip);
            if (u.clipped) shared = Intersection(shared, u.clip);
            // Both sides must exceed the tolerance: with 2, a shared strip 300 wide and 2 high
            // passes.
            if (shared.width <= tolerance || shared.height <= tolerance) continue;
            // An opaque image painted between the two hides the earlier one there.
            const PaintedText& under = t.order < u.order ? t : u;
            const PaintedText& over = t.order < u.order ? u : t;
            const bool covered = std::any_of(frame.covers.begin(), frame.covers.end(), [&](const PaintedCover& c) {
                // A cover below both texts hides neither, so it must come after the lower one, and
                // it has to hide the whole shared area alone.
                return c.order > under.order && c.order < over.order && Holds(c.rect, shared, 0.0f);
            });
            if (covered) continue;
            LayoutFault overlap;
            overlap.kind = LayoutFault::Kind::Overlap;
            overlap.text = under;
            overlap.other = over;
            overlap.area = shared;
            faults.push_back(overlap);
        }
    }
    return faults;
}

std::vector<LayoutFault> CheckPaintedLayout(float tolerance) { return FindLayoutFaults(CollectPaintedFrame(), tolerance); }

}  // namespace kits::widgets
