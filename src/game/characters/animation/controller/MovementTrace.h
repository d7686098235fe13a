#pragma once
// What the movement tracing of a character keeps for tuning jumps: a polyline of the positions
// a jump passed through (drawn by the character's line renderer and as gizmo lines) and a
// movement record that sums the jump up in one line of text once it is frozen.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;

class TrajectoryDebugLine {
public:
    static constexpr const char* kShaderName = "Particles/Additive";
    static constexpr float kWidth = 0.02f;

    // Uses the owner's line renderer, adding one when it has none.
    TrajectoryDebugLine(const Ref<GameObject>& owner, const Color& colour);

    void AddPoint(const Vector3& p);
    bool HasExpired(float seconds) const { return Timer.HasElapsed(seconds); }
    void DrawGizmos() const;
    bool get_Frozen() const { return Frozen; }
    void set_Frozen(bool on) { Frozen = on; }

    std::vector<Vector3> Points;
    Ref<GameObject> Owner;
    Color Colour;
    GameTimer Timer;
    Ref<LineRenderer> Renderer;
    bool Frozen = false;
};

class MovementSampleRecord {
public:
    MovementSampleRecord(CharacterAnimBase* owner, float time);

    void AddSample(const Vector3& p);
    // Freezing caches the report first.
    void SetFrozen(bool on);
    bool get_Frozen() const { return Frozen; }
    // The cached report once frozen; until then built from the owner's current values.
    std::string BuildReport() const;
    float GetElapsed() const;
    Vector3 get_StartPosition() const { return StartPosition; }
    float get_HoldTime() const { return HoldTime; }
    void set_HoldTime(float t) { HoldTime = t; }
    bool get_Marked() const { return Marked; }
    void set_Marked(bool on) { Marked = on; }

    Ref<CharacterAnimBase> Owner;
    float StartTime = 0.0f;
    int Samples = 0;
    Vector3 EndPosition;
    Vector3 StartPosition;
    std::string Report;
    bool Frozen = false;
    float HoldTime = 0.0f;
    bool Marked = false;
};

}  // namespace game
