/*
 * Shifts texture offsets and shader values on materials frame by frame. The scroller adds a
 * constant speed to one offset. The layer animator goes through fixed steps instead: it cancels
 * the object's own movement, adds the drift, then writes offsets and floats to shared materials.
 * Start has to fill the cached references and layer arrays before Update reads them. The wind
 * values come from the previous late step.
 */
#include "game/characters/vitals/TextureAnimators.h"

#include <cmath>

#include "engine/math/Random.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/core/DebugGraph.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;

// The bounds are tested while the index is still signed, so -1 is caught here and not turned into
// a huge std::size_t.
Ref<Material> MaterialAt(const std::vector<Ref<Material>>& materials, int index) {
    if (index < 0 || index >= int(materials.size()))
        throw IndexOutOfRangeException("material index " + std::to_string(index) + " outside the renderer's " +
                                       std::to_string(materials.size()) + " materials");
    return materials[std::size_t(index)];
}
}  // namespace

// ---- TextureOffsetScroller -----------------------------------------------------------------

void TextureOffsetScroller::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("materialIndex", materialIndex);
    r.Field("speed", speed);
    r.Field("propertyName", propertyName);
}

void TextureOffsetScroller::Start() {
    renderer = GetComponent<Renderer>();
    materials = renderer->materials();
    offset = Vector2(0.0f, 0.0f);
}

void TextureOffsetScroller::Update() {
    // The offset grows whether or not the renderer is seen, so a scroller that comes back into
    // view continues where it would have been. At speed 0.5, two seconds out of view add 1.0.
    offset += speed * Time::deltaTime();
    if (renderer->enabled() && renderer->isVisible())
        MaterialAt(materials, materialIndex)->SetTextureOffset(propertyName, offset);
}

void TextureOffsetScroller::OnDestroy() {
    materials.clear();
    renderer = nullptr;
}

// ---- TextureLayerAnimator ------------------------------------------------------------------

void TextureLayerSettings::Reflect(Reflector& r) {
    r.Field("mode", mode);
    r.Field("speedA", speedA);
    r.Field("speedB", speedB);
    r.Field("angleA", angleA);
    r.Field("angleB", angleB);
}

const std::array<const char*, 12>& TextureLayerAnimator::PropertyNames() {
    static const std::array<const char*, 12> names = {
        "_LayerTex0",  "_LayerTex1",  "_LayerTex2",  "_LayerTex3",  "_LayerWindA0", "_LayerWindA1",
        "_LayerWindA2", "_LayerWindA3", "_LayerWindB0", "_LayerWindB1", "_LayerWindB2", "_LayerWindB3"};
    return names;
}

TextureLayerAnimator::TextureLayerAnimator() : windCurve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void TextureLayerAnimator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("materialIndex", materialIndex);
    r.Field("layers", layers);
    r.Field("paramCurve", paramCurve);
    r.Field("windCurve", windCurve);
}

void TextureLayerAnimator::Start() {
    transform_ = transform();
    renderer_ = GetComponent<Renderer>();
    const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
    mesh_ = filter->sharedMesh();
    DebugDraw::AssertWithMessage(bool(mesh_), "TextureLayerAnimator on '" + gameObject()->name() + "': no mesh");
    sharedMaterial_ = renderer_->sharedMaterial();
    sharedMaterials_ = renderer_->sharedMaterials();
    // Update works from these copies, so changing an entry of layers after Start has no effect on
    // the running drift.
    for (int k = 0; k < kLayerCount; ++k) {
        const TextureLayerSettings& s = layers[std::size_t(k)];
        modes_[std::size_t(k)] = s.mode;
        speedA_[std::size_t(k)] = s.speedA;
        speedB_[std::size_t(k)] = s.speedB;
        angleA_[std::size_t(k)] = s.angleA;
        angleB_[std::size_t(k)] = s.angleB;
    }
}

void TextureLayerAnimator::SampleWind() {
    ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr) throw NullReferenceException("TextureLayerAnimator: no zone manager");
    const Ref<ZoneTrigger> zone = zones->get_CurrentZone();
    // Returning early leaves windX, globalWind and zoneValue as they were, so the layers go on
    // with the last sampled wind and do not snap to calm.
    if (!zone) return;
    // A zone's own wind manager counts too: one that started before its zone became current
    // never registered with it.
    Ref<WindManager> wind = zone->get_Wind();
    if (!wind) wind = zone->GetComponent<WindManager>();
    if (!wind) return;
    windX = WindManager::GetWindVector().x;
    globalWind = WindManager::get_GlobalWindScalar();
    // The object's weight in the wind manager goes through paramCurve here; WriteParameters uses
    // the same curve again for the global wind strength.
    zoneValue = paramCurve.Evaluate(wind->GetWeightFor(gameObject()));
}

// Turns the movement since the last frame into shares of the object's size and subtracts it. A
// mesh 10 units wide at scale 2 covers 20 units, so a move of 5 in x takes 0.25 off each offset.
void TextureLayerAnimator::Compensate() {
    const Vector3 position = transform_->position();
    Vector2 d(0.0f, 0.0f);
    // The first frame has no earlier position to compare with, so d stays zero. Wind-driven layers
    // get a random x start instead, so that they do not all begin at the same place.
    if (!started) {
        worldScale = transform_->lossyScale();
        for (int k = 0; k < kLayerCount; ++k)
            if (modes_[std::size_t(k)] == TextureLayerSettings::kWindDrift) offsets[std::size_t(k)].x = Random::value();
    } else {
        d = Vector2(position.x - lastPosition.x, position.y - lastPosition.y);
    }
    lastPosition = position;
    started = true;
    worldScale = transform_->lossyScale();
    const Vector3 meshSize = mesh_ ? mesh_->bounds().size() : Vector3::zero;
    const Vector3 size = Vector3::Scale(meshSize, worldScale);
    // A flat or missing mesh has no extent to compensate along.
    for (Vector2& o : offsets) {
        if (size.x != 0.0f) o.x -= d.x / size.x;
        if (size.y != 0.0f) o.y -= d.y / size.y;
    }
}

void TextureLayerAnimator::Drift() {
    const float dt = Time::deltaTime();
    for (std::size_t k = 0; k < std::size_t(kLayerCount); ++k) {
        Vector2& o = offsets[k];
        if (modes_[k] == TextureLayerSettings::kWindDrift) {
            // The wind's strength picks a point between the A and B settings. With the default
            // linear curve and a global wind of -0.5, w is 0.5, so speeds 0.1 and 0.3 give 0.2,
            // and angles 90 and 180 give 135.
            const float w = windCurve.Evaluate(std::fabs(globalWind));
            const float angle = Mathf::Lerp(angleA_[k], angleB_[k], w) * kRadiansPerDegree;
            const float s = Mathf::Lerp(speedA_[k], speedB_[k], w);
            // Only the x part turns with the wind's sign; y keeps its direction. A positive wind
            // makes the factor -1, and a falling offset moves the image toward higher u.
            o.x += std::sin(angle) * s * Mathf::Sign(-globalWind) * dt;
            o.y += std::cos(angle) * s * dt;
        } else {
            float angle = angleA_[k];
            // Half a turn reverses both axes. With angleA 90 and speedA 0.5, a windX of -1 changes
            // x by +0.5 per second, while 0 or more gives 270 degrees and -0.5. This branch does
            // not use speedB and angleB.
            if (modes_[k] != TextureLayerSettings::kFixedDrift && windX >= 0.0f) angle += 180.0f;
            angle *= kRadiansPerDegree;
            o.x += dt * std::sin(angle) * speedA_[k];
            o.y += dt * std::cos(angle) * speedA_[k];
        }
    }
}

void TextureLayerAnimator::WriteOffsets() {
    // A bad materialIndex shows up here, on an Update with an enabled renderer, and not in Start.
    const Ref<Material> material = MaterialAt(sharedMaterials_, materialIndex);
    const auto& names = PropertyNames();
    for (std::size_t k = 0; k < std::size_t(kLayerCount); ++k) {
        // The offsets count in mesh sizes, but a material's offset applies after its tiling, so
        // the scale is multiplied in. On a layer tiled 4 times, 0.25 of the mesh becomes an offset
        // of 1, one full repeat.
        const Vector2 scale = material->GetTextureScale(names[k]);
        material->SetTextureOffset(names[k], Vector2(scale.x * offsets[k].x, scale.y * offsets[k].y));
    }
}

void TextureLayerAnimator::SetLayerValues(const Ref<Material>& material, int mode, const char* firstName,
                                          const char* secondName, float layerValue, float curveValue, float flowValue) {
    switch (mode) {
        case TextureLayerSettings::kFixedDrift:
            material->SetFloat(firstName, layerValue);
            material->SetFloat(secondName, 0.0f);
            break;
        case TextureLayerSettings::kWindDrift:
            material->SetFloat(firstName, layerValue);
            material->SetFloat(secondName, std::fabs(flowValue));
            break;
        case TextureLayerSettings::kWindSideDrift:
            material->SetFloat(firstName, curveValue);
            material->SetFloat(secondName, std::fabs(flowValue));
            break;
        default:
            break;
    }
}

void TextureLayerAnimator::WriteParameters() {
    const float v = paramCurve.Evaluate(std::fabs(globalWind));
    const auto& names = PropertyNames();
    // Layer k finds its two floats at 4 + k and 8 + k, so the order of PropertyNames must not
    // change. For layer 2 these are _LayerWindA2 and _LayerWindB2.
    for (std::size_t k = 0; k < std::size_t(kLayerCount); ++k)
        SetLayerValues(sharedMaterial_, modes_[k], names[4 + k], names[8 + k], zoneValue, v, windX);
}

void TextureLayerAnimator::Update() {
    Compensate();
    Drift();
    if (!renderer_->enabled()) return;
    WriteOffsets();
    WriteParameters();
}

void TextureLayerAnimator::OnDestroy() {
    transform_ = nullptr;
    renderer_ = nullptr;
    mesh_ = nullptr;
    sharedMaterial_ = nullptr;
    sharedMaterials_.clear();
}

}  // namespace game
