#pragma once
// The layout check of what the interface paints, over both UI systems' draw lists (merged in
// their one painting order, kits/widgets/UiPaintOrder.h): no painted text overlaps another
// painted text, and no text runs outside the box it sits in (the nearest image or sprite an
// ancestor of it paints, its clip, the screen). A text is where its lines are painted: each
// line as wide as the painter measures it, placed by its alignment, as tall as the face's
// ascent and descent. A text that an opaque image painted later hides entirely is not seen, and
// an overlap that such an image covers is not a fault.
//
// Written once for the program's journeys (app/Journey.h) and for tests: collect the texts of the
// frame, then ask for the faults.
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Math.h"

namespace kits::widgets {

// One text as a player sees it. Rectangles are screen pixels, origin at the bottom-left.
struct PaintedText {
    std::string text;  // the painted lines, joined by '\n'
    std::string name;  // the object that paints it
    engine::Rect ink;  // where its lines are painted
    // The box it sits in: the nearest ancestor's painted image (named by `boxName`), else the
    // screen (`boxName` empty).
    engine::Rect box;
    std::string boxName;
    bool clipped = false;  // painting is cut to `clip` (a panel's or a mask's)
    engine::Rect clip;
    int order = 0;  // place in the painting order (later paints over earlier)
    float alpha = 1.0f;
};

// An opaque image in the painting order: what it covers hides the texts painted before it.
struct PaintedCover {
    engine::Rect rect;
    int order = 0;
    std::string name;
};

struct PaintedFrame {
    std::vector<PaintedText> texts;   // visible texts, in painting order
    std::vector<PaintedCover> covers; // opaque images, in painting order
    engine::Rect screen;
};

struct LayoutFault {
    enum class Kind { Overlap, OutsideBox, OutsideClip, OutsideScreen };
    Kind kind = Kind::Overlap;
    PaintedText text;
    PaintedText other;  // Overlap: the text it overlaps
    engine::Rect area;  // Overlap: the shared area; otherwise the part outside
    // One line for a message, rectangles as a screenshot shows them (origin at the top-left) on
    // a screen `screenHeight` pixels tall.
    std::string Describe(float screenHeight) const;
};

// Texts whose colour's alpha is below this are not counted as seen.
constexpr float kPaintedTextMinAlpha = 0.2f;

// Reads both draw lists as they stand now (building the canvas list): the visible texts, with
// their boxes, and the opaque images. Texts hidden by a later opaque image are left out.
PaintedFrame CollectPaintedFrame();
// The faults of a frame; overlaps and overruns up to `tolerance` pixels are let pass.
std::vector<LayoutFault> FindLayoutFaults(const PaintedFrame& frame, float tolerance = 2.0f);
// Both, over what is painted now.
std::vector<LayoutFault> CheckPaintedLayout(float tolerance = 2.0f);

// A rectangle as a screenshot shows it: "X,Y WxH" from the top-left of a screen that tall.
std::string DescribeScreenRect(const engine::Rect& rect, float screenHeight);

}  // namespace kits::widgets
