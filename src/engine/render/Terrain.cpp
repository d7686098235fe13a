/*
 * Draws upright grass strokes for the enabled terrains through one shared scene-shape provider.
 * The first `Awake` registers `DrawDetails`; each call then finds the terrains afresh, places
 * their tufts evenly by `TuftCount` and asks `ShowsTuft` which to draw. Density hides tufts but
 * never moves them.
 */
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/SideView.h"

namespace engine {

namespace {

// The tufts of every shown terrain, over each camera's renderers.
void DrawDetails(SideView::Canvas& canvas) {
    for (const Ref<Terrain>& t : Object::FindObjectsOfType<Terrain>()) {
        if (!t || !t->isActiveAndEnabled() || t->detailObjectDensity() <= 0.0f) continue;
        const Vector3 origin = t->transform()->position();
        const int count = t->TuftCount();
        const float step = count > 0 ? t->size().x / float(count) : 0.0f;
        for (int i = 0; i < count; ++i) {
            if (!t->ShowsTuft(i)) continue;
            // Tufts stand in the middle of their steps: width 10 gives 40 tufts, 0.25 apart, the
            // first at 0.125.
            const Vector3 foot(origin.x + (float(i) + 0.5f) * step, origin.y + t->size().y, origin.z);
            canvas.Line(foot, foot + Vector3(0.0f, Terrain::kTuftHeight, 0.0f), t->detailColor());
        }
    }
}

}  // namespace

void Terrain::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("detailObjectDensity", detailObjectDensity_);
    r.Field("size", size_);
    r.Field("detailColor", detailColor_);
}

void Terrain::Awake() {
    // One provider for all terrains, kept for the run.
    static const int provider = SideView::AddShapeProvider(DrawDetails, SideView::ShapeLayer::Scene);
    (void)provider;
}

void Terrain::set_detailObjectDensity(float d) { detailObjectDensity_ = std::clamp(d, 0.0f, 1.0f); }

int Terrain::TuftCount() const { return std::max(0, int(std::ceil(size_.x * kTuftsPerUnit))); }

bool Terrain::ShowsTuft(int i) const {
    // The golden-ratio sequence spreads any share of the tufts evenly over the width.
    const float f = float(i) * 0.61803398875f;
    // Tufts 0 to 3 give 0, 0.618, 0.236 and 0.854, so density 0.5 shows 0 and 2. Raising the
    // density only adds tufts, and at 1 all show because a fraction stays below 1.
    return f - std::floor(f) < detailObjectDensity_;
}

Ref<Terrain> Terrain::activeTerrain() {
    for (const Ref<Terrain>& t : Object::FindObjectsOfType<Terrain>())
        if (t && t->isActiveAndEnabled()) return t;
    return Ref<Terrain>();
}

}  // namespace engine
