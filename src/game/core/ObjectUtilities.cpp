/*
 * Box, gizmo and screen helpers that keep no state of their own and work from their arguments or
 * the current screen size.
 */
#include "game/core/ObjectUtilities.h"

#include "engine/io/Device.h"
#include "engine/render/Gizmos.h"

namespace game {

void BoundsUtils::GrowBounds(Bounds& bounds, const Bounds& added) {
    if (added.size().sqrMagnitude() == 0.0f) return;
    // Encapsulating into an empty box would keep that box's own centre, such as the origin, inside
    // the result.
    if (bounds.size().sqrMagnitude() == 0.0f) {
        bounds = Bounds(added.center, added.size());
        return;
    }
    bounds.Encapsulate(added);
}

void GizmoUtils::DrawRect(const Rect& rect, const Color& color) {
    Gizmos::set_color(color);
    const Vector3 a(rect.x, rect.y, 0.0f);
    const Vector3 b(rect.x + rect.width, rect.y, 0.0f);
    const Vector3 c(rect.x + rect.width, rect.y + rect.height, 0.0f);
    const Vector3 d(rect.x, rect.y + rect.height, 0.0f);
    Gizmos::DrawLine(a, b);
    Gizmos::DrawLine(b, c);
    Gizmos::DrawLine(c, d);
    Gizmos::DrawLine(d, a);
}

Rect ScreenUtils::CentredRect() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // A 1000 by 500 screen gives x 450, y 225, width 100 and height 50.
    return Rect(0.45f * w, 0.45f * h, w - 0.9f * w, h - 0.9f * h);
}

}  // namespace game
