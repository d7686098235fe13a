#pragma once
// The components of the spline library: `PathComponent` carries a curve in a scene (its points,
// wrap mode and measuring options are scene data; it rebuilds the curve when it wakes) and draws
// it as a gizmo; `PathParticleFollower` moves its object along a path in step with a particle
// system's play time.
#include <optional>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Prelude.h"
#include "game/presentation/cinematics/PathCurve.h"

namespace game {

class PathComponent : public MonoBehaviour {
    ENGINE_COMPONENT(PathComponent, MonoBehaviour)
public:
    static constexpr int kGizmoSamples = 16;

    void Reflect(Reflector& r) override;

    ControlPointCurve& get_Curve() { return curve_; }
    const ControlPointCurve& get_Curve() const { return curve_; }
    int get_CachedVersion() const { return cachedVersion_; }
    const std::vector<Vector3>& get_CachedSamples() const { return cachedSamples_; }

    bool DrawGizmos = true;
    // Subdivisions per segment for measuring (below 2 is ignored).
    int Samples = 8;

protected:
    void Awake() override {
        curve_.set_Samples(Samples);
        curve_.Rebuild();
    }
    void OnDrawGizmos() override { DrawCurve(Color::red); }
    void OnDrawGizmosSelected() override { DrawCurve(Color::white); }

private:
    void DrawCurve(const Color& colour);

    ControlPointCurve curve_;
    int cachedVersion_ = -1;
    std::vector<Vector3> cachedSamples_;
};

// A path with settings of its own that the play does not read.
class PathComponentVariant : public PathComponent {
    ENGINE_COMPONENT(PathComponentVariant, PathComponent)
public:
    void Reflect(Reflector& r) override;

    float Spacing = 0.01f;
    int Subdivisions = 1;
    float Width = 1.0f;
    float Scale = 1.0f;
    bool Smooth = true;
};

class PathParticleFollower : public MonoBehaviour {
    ENGINE_COMPONENT(PathParticleFollower, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<PathComponent> Path;
    bool AlignToPath = false;
    float PeriodOverride = 0.0f;
    Vector3 Offset;  // right, up and forward amounts

protected:
    void Start() override;
    void Update() override;

private:
    std::optional<PathCursor> cursor_;
    Ref<PathComponent> cursorPath_;  // the path the cursor walks (the cursor reads its curve)
    Ref<Transform> pathTransform_;
    Ref<ParticleSystem> particles_;
};

}  // namespace game
