#pragma once
// Small helpers beside the transform routines: box growth, a gizmo rectangle, the centred
// screen box, a change counter and the inspector note of a field.
#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "game/core/Prelude.h"

namespace game {

class BoundsUtils {
public:
    // An empty box (size of squared length 0) adds nothing and is replaced by what is added;
    // otherwise the box grows to enclose the added one.
    static void GrowBounds(Bounds& bounds, const Bounds& added);
};

class GizmoUtils {
public:
    // The rectangle's four edges in the XY plane (z = 0), in the colour.
    static void DrawRect(const Rect& rect, const Color& color);
};

class ScreenUtils {
public:
    // A box a tenth of the screen's width and height around its centre.
    static Rect CentredRect();
};

// Counts changes and tells a reader once whether there was one since it last asked.
class ChangeCounter {
public:
    void Increment() { ++counter_; }
    bool ConsumeChange() {
        if (seen_ == counter_) return false;
        seen_ = counter_;
        return true;
    }

private:
    int seen_ = 0;
    int counter_ = 0;
};

// A note on a field for the inspector (the editor shows it; the game does not read it).
class InspectorNoteAttribute {
public:
    explicit InspectorNoteAttribute(std::string note) : note_(std::move(note)) {}
    const std::string& get_Note() const { return note_; }

private:
    std::string note_;
};

}  // namespace game
