#pragma once
// A flat mirror: for each camera about to draw it, a pass camera of its own renders the world
// mirrored in the object's plane (through its position, along its up vector; no pitch) into the
// mirror's one texture, handed to every material of the renderer that has the texture property,
// with the projection that maps the object's vertices to the texture for every material. Its
// pass flag is its own, apart from the water's.
//
// LightDirectionToMaterial writes the direction and colour of up to two lights into its
// renderer's own material every frame.
#include <map>

#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine

namespace game {

class ReflectingMirror : public MonoBehaviour {
    ENGINE_COMPONENT(ReflectingMirror, MonoBehaviour)
public:
    static constexpr const char* kProjectionMatrix = "_MirrorProjection";
    static constexpr const char* kTexturePrefix = "MirrorReflectionTexture";
    static constexpr const char* kCameraPrefix = "MirrorReflectionCamera";

    ReflectingMirror() = default;
    void Reflect(Reflector& r) override;

    bool pixelLightsOff = true;
    int textureSize = 256;
    float clipPlaneOffset = 0.07f;
    int reflectionLayers = -1;
    std::map<Ref<Camera>, Ref<Camera>> reflectionCameras;
    Ref<RenderTexture> reflectionTexture;
    int reflectionTextureBuiltSize = 0;

    static bool passInProgress;

protected:
    void OnWillRenderObject() override;
    void OnDisable() override;

private:
    Ref<Camera> CreatePassObjects(const Ref<Camera>& current);
};

class LightDirectionToMaterial : public MonoBehaviour {
    ENGINE_COMPONENT(LightDirectionToMaterial, MonoBehaviour)
public:
    static constexpr const char* kFirstDirection = "_LightDir0";
    static constexpr const char* kFirstColor = "_LightColor0";
    static constexpr const char* kSecondDirection = "_LightDir1";
    static constexpr const char* kSecondColor = "_LightColor1";

    LightDirectionToMaterial() = default;
    void Reflect(Reflector& r) override;

    // An empty or destroyed slot leaves its two properties as they are.
    void Refresh();

    Ref<Light> firstLight;
    Ref<Light> secondLight;

protected:
    void Update() override { Refresh(); }
};

}  // namespace game
