/*
 * Process-wide state is reset on both sides of each water test, so keywords, flags or a device
 * profile left by one test cannot steer the next. Between the two resets WaterTest builds the main
 * camera, and its helpers add further cameras, shaders and water planes on request. Each plane
 * from MakeWater gets its own shader and material, so a test can change one plane without touching
 * another.
 */
#pragma once
// Scenes for the reflection tests: a perspective main camera above a horizontal water plane
// (up along y) at the origin, and water shaders of each mode.
#include <nlohmann/json.hpp>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/fx/water/ReflectiveWater.h"
#include "game/fx/water/ReflectingMirror.h"
#include "game/fx/water/VariableSpeedReflectiveWater.h"
#include "support/EngineFixture.h"

namespace watertest {

using namespace engine;

// These are static or global settings which destroying the scene does not undo. A new reflecting
// component with a flag of this kind needs its own line here.
inline void ResetReflectionState() {
    game::ReflectiveWater::passInProgress = false;
    game::VariableSpeedReflectiveWater::passInProgress = false;
    game::ReflectingMirror::passInProgress = false;
    for (const char* k : {game::ReflectiveWaterBase::kPlainKeyword, game::ReflectiveWaterBase::kReflectionKeyword,
                          game::ReflectiveWaterBase::kRefractionKeyword})
        Shader::DisableKeyword(k);
    SystemInfo::ResetForTests();
    GL::SetRevertBackfacing(false);
}

class WaterTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // Runs before the engine fixture and the camera are set up, so that both start from the
        // cleared state.
        ResetReflectionState();
        EngineTest::SetUp();
        camera = MakeCamera("Main Camera", Vector3(0, 3, -10));
        camera->gameObject()->set_tag("MainCamera");
    }
    void TearDown() override {
        // The scene goes first: whatever its objects switch while they are destroyed is then
        // cleared by the reset that follows.
        EngineTest::TearDown();
        ResetReflectionState();
    }

    // Looking at the origin from `at`.
    static Ref<Camera> MakeCamera(const char* name, const Vector3& at) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        go->transform()->LookAt(Vector3::zero);
        return go->AddComponent<Camera>();
    }
    // A water shader whose mode tag is `mode` (none when empty), with the wave properties.
    static Ref<Shader> WaterShader(const std::string& mode) {
        nlohmann::json entry = {{"queue", 2000},
                                {"properties",
                                 {{"_Color", {"Color", {0.2, 0.4, 0.8, 1}}},
                                  {"_ReflectionTex", {"Texture"}},
                                  {"_RefractionTex", {"Texture"}},
                                  {"_WaveScale", {"Float", 0.063}},
                                  {"_WaveSpeed", {"Vector", {19, 9, -16, -7}}}}}};
        // For an empty mode the "tags" entry is left out altogether, so the shader has no mode tag
        // rather than an empty one.
        if (!mode.empty()) entry["tags"] = {{game::ReflectiveWaterBase::kModeTag, mode}};
        return Shader::FromJson("Test/Water " + mode, entry);
    }
    // A 10 x 10 plane through `at`, up along y.
    template <class W = game::ReflectiveWater>
    Ref<W> MakeWater(const char* name, const Vector3& at, const std::string& mode = game::ReflectiveWaterBase::kModeRefractive) {
        const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Plane);
        // Only the renderer's plane is wanted, so the primitive's collider goes at once instead of
        // at the end of the frame.
        if (auto collider = go->GetComponent("Collider")) Object::DestroyImmediate(collider);
        go->set_name(name);
        go->transform()->set_position(at);
        go->GetComponent<Renderer>()->set_sharedMaterial(Object::CreateObject<Material>(WaterShader(mode)));
        // The water component comes last, so it is added to an object that already has its name,
        // its place and its material.
        return go->template AddComponent<W>();
    }
    static Ref<Material> MaterialOf(const Component& c) { return c.GetComponent<Renderer>()->sharedMaterial(); }

    Ref<Camera> camera;
};

}  // namespace watertest
