#pragma once
// Texture offset animators.
//
// TextureOffsetScroller scrolls one texture property of one of its renderer's own material
// instances at a constant speed, written while the renderer is enabled and visible.
//
// TextureLayerAnimator drives four texture layers of a material shared by every renderer that
// uses it (water, mist): each layer drifts in a direction given in degrees (0 = +y, 90 = +x),
// fixed (mode 0), blended by the wind's strength (mode 1, drifting downwind) or set by the
// wind's side (mode 2); the layers stay put in world space while the object moves; and per layer
// two float shader parameters follow the wind. The wind is sampled once per frame in the late
// step, so the layers follow it from the next frame. A disabled renderer keeps the offsets
// accumulating and receives them when it is enabled again.
#include <array>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Renderer.h"
#include "game/core/Prelude.h"

namespace game {

class TextureOffsetScroller : public MonoBehaviour {
    ENGINE_COMPONENT(TextureOffsetScroller, MonoBehaviour)
public:
    static constexpr const char* kDefaultProperty = "_MainTex";

    void Reflect(Reflector& r) override;

    int materialIndex = 0;
    Vector2 speed{1.0f, 0.0f};
    std::string propertyName = kDefaultProperty;
    Ref<Renderer> renderer;
    std::vector<Ref<Material>> materials;
    Vector2 offset;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

// One layer's drift.
struct TextureLayerSettings {
    static constexpr int kFixedDrift = 0;
    static constexpr int kWindDrift = 1;
    static constexpr int kWindSideDrift = 2;

    int mode = kWindDrift;
    float speedA = 0.0f;
    float speedB = 0.0f;
    float angleA = 180.0f;
    float angleB = 180.0f;

    void Reflect(Reflector& r);
};

class TextureLayerAnimator : public MonoBehaviour {
    ENGINE_COMPONENT(TextureLayerAnimator, MonoBehaviour)
public:
    static constexpr int kLayerCount = 4;
    // 0..3 the layers' textures, 4..7 their first float parameter, 8..11 their second.
    static const std::array<const char*, 12>& PropertyNames();

    TextureLayerAnimator();
    void Reflect(Reflector& r) override;

    // The wind of the current zone (nothing changes without a zone or its wind manager).
    void SampleWind();
    // A layer's two float parameters by its mode: 0 (layer value, 0), 1 (layer value, |flow|),
    // 2 (curve value, |flow|); any other mode writes nothing.
    static void SetLayerValues(const Ref<Material>& material, int mode, const char* firstName, const char* secondName,
                               float layerValue, float curveValue, float flowValue);

    int materialIndex = 0;
    float windX = 0.0f;
    float zoneValue = 0.0f;
    float globalWind = 0.0f;
    std::array<TextureLayerSettings, kLayerCount> layers{};
    AnimationCurve paramCurve;
    AnimationCurve windCurve;
    std::array<Vector2, kLayerCount> offsets{};
    Vector3 lastPosition;
    bool started = false;
    Vector3 worldScale{1.0f, 1.0f, 1.0f};

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override { SampleWind(); }
    void OnDestroy() override;

private:
    void Compensate();
    void Drift();
    void WriteOffsets();
    void WriteParameters();

    Ref<Transform> transform_;
    Ref<Renderer> renderer_;
    Ref<Mesh> mesh_;
    Ref<Material> sharedMaterial_;
    std::vector<Ref<Material>> sharedMaterials_;
    std::array<int, kLayerCount> modes_{};
    std::array<float, kLayerCount> speedA_{}, speedB_{}, angleA_{}, angleB_{};
};

// The scroller of the water scenes: the same animator; its flow value is `windX`, its layer
// value `zoneValue`, its drive `globalWind`, its value and blend curves `paramCurve` and
// `windCurve`.
using TextureScrollAnimator = TextureLayerAnimator;
using TextureScrollLayer = TextureLayerSettings;

}  // namespace game
