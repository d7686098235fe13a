// The controller's editor and development views: the scene gizmos (wall casts, the busy pivot,
// the swimming's wall probes, the trace lines, the screen-edge blocks) and the on-screen
// overlay of the screen-edge blocks, drawn only while the debug-drawing variable is above 0.
#include "engine/animation/Animator.h"
#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/render/Gizmos.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/DebugGraph.h"

namespace game {

namespace {
constexpr int kSwimProbeSegments = 24;
constexpr const char* kBlockedLeft = "Edge: left";
constexpr const char* kBlockedRight = "Edge: right";
constexpr const char* kBlockedBottom = "Edge: bottom";
constexpr const char* kBlockedTop = "Edge: top";

// Asked without the animator's warning for a parameter its controller lacks.
bool BoolParameterSet(const Animator& animator, const char* name) {
    for (const AnimatorControllerParameter& p : animator.parameters())
        if (p.name == name && p.type == AnimatorControllerParameterType::Bool) return animator.GetBool(name);
    return false;
}
}  // namespace

void CharacterAnimBase::OnDrawGizmos() {
    const Ref<Transform> t = transform();
    const Vector3 position = t->position();
    const Ref<Animator> a = get_Animator();
    // 1. The wall casts.
    if (a && BoolParameterSet(*a, kWallCastParameter)) {
        Gizmos::set_color(Color::green);
        const Vector3 from = position + t->up() * ground_.castHeight;
        Gizmos::DrawWireSphere(from, ground_.castRadius);
        Gizmos::DrawWireSphere(from + t->forward() * ground_.castDistance, ground_.castRadius);
    }
    // 2. The pivot of a half turn.
    if (IsBusy) {
        Gizmos::set_color(Color::magenta);
        Gizmos::DrawSphere(Vector3(rotatePivot.x, position.y, rotatePivot.z), 0.005f);
    }
    // 3. The swimming's wall probes.
    if (water_.swimEnabled && water_.swimWallAvoidance && IsMotorOverridden && motor) {
        Vector3 lower, upper;
        motor->GetCapsuleEnds(lower, upper);
        const float radius = motor->GetCapsuleRadius() * water_.swimWallProbeScale;
        DebugDraw::DrawCircleC(kSwimProbeSegments, upper, radius, Color::white);
        Gizmos::set_color(Color::blue);
        Gizmos::DrawLine(upper, upper + t->forward() * (2.0f * radius));
        Gizmos::set_color(Color::red);
        Gizmos::DrawLine(upper, upper - t->forward() * (2.0f * radius));
    }
    // 4. The trace lines, oldest first.
    if (IsTraceOn())
        for (const std::shared_ptr<TrajectoryDebugLine>& line : traceLines)
            if (line) line->DrawGizmos();
    // 5.
    if (debugDrawConsole_ && debugDrawConsole_->get_IntValue() > 0) DrawEdgeBlockGizmos();
}

void CharacterAnimBase::DrawEdgeBlockGizmos() {
    Gizmos::set_color(GetDebugColor());
    const Vector3 at = motor ? motor->transform()->position() : transform()->position();
    if (screenEdges_.edgeBlockX) {
        const Vector3 forward = transform()->forward();
        Gizmos::DrawSphere(at + (screenEdges_.edgeSideX == 1 ? -forward : forward), 0.25f);
    }
    if (screenEdges_.edgeBlockY) Gizmos::DrawSphere(at + (screenEdges_.edgeSideY == 1 ? -Vector3::up : Vector3::up), 0.25f);
    Gizmos::set_color(Color::white);
}

void CharacterAnimBase::OnGUI() {
    // A development view only.
    if (!debugDrawConsole_ || debugDrawConsole_->get_IntValue() <= 0) return;
    const float w = float(Screen::width());
    const float h = float(Screen::height());
    const Rect left(0.0f, 0.0f, 0.05f * w, h);
    const Rect right(0.95f * w, 0.0f, 0.05f * w, h);
    const Rect top(0.0f, 0.0f, w, 0.05f * h);
    const Rect bottom(0.0f, 0.95f * h, w, 0.05f * h);
    GUI::set_color(Color::white);
    GUIStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    style.normal.textColor = GetDebugColor();
    if (screenEdges_.edgeBlockX) {
        if (screenEdges_.edgeSideX == 1)
            GUI::Box(left, kBlockedLeft, style);
        else
            GUI::Box(right, kBlockedRight, style);
    }
    if (screenEdges_.edgeBlockY) {
        if (screenEdges_.edgeSideY == 1)
            GUI::Box(bottom, kBlockedBottom, style);
        else
            GUI::Box(top, kBlockedTop, style);
    }
}

}  // namespace game
