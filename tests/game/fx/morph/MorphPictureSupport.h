#pragma once
// A side-view picture for the morph tests: an orthographic camera at z -10 over 10 x 10 units,
// black behind, so a 40 x 40 picture is 4 pixels a unit with the origin at its centre.
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

namespace morphtest {

using namespace engine;

class MorphPictureTest : public testsupport::EngineTest {
protected:
    static constexpr int kSize = 40;
    void SetUp() override {
        EngineTest::SetUp();
        Ref<GameObject> go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(5.0f);
        camera->set_clearFlags(CameraClearFlags::SolidColor);
        camera->set_backgroundColor(Color::black);
    }
    void TearDown() override {
        RenderSettings::ResetToDefaults();
        EngineTest::TearDown();
    }
    static Ref<Material> MaterialOf(const char* shader, const Color& colour) {
        Ref<Material> m = Object::CreateObject<Material>(Shader::Find(shader));
        if (m->HasProperty("_Color")) m->set_color(colour);
        return m;
    }
    // A square quad of the size, facing the camera, without a collider.
    static Ref<GameObject> Quad(const char* name, const Ref<Material>& material, Vector3 position, float size) {
        Ref<GameObject> q = GameObject::CreatePrimitive(PrimitiveType::Quad);
        q->set_name(name);
        if (auto collider = q->GetComponent("Collider")) Object::DestroyImmediate(collider);
        q->transform()->set_position(position);
        q->transform()->set_localScale({size, size, 1});
        q->GetComponent<Renderer>()->set_sharedMaterial(material);
        return q;
    }
    // The picture's pixel at world point (x, y).
    static Color32 At(const SideView::Image& img, float x, float y) {
        return img.GetPixel(int(std::floor(20.0f + x * 4.0f)), int(std::floor(20.0f - y * 4.0f)));
    }
    static Color32 Probe(float x, float y) { return At(SideView::Render(kSize, kSize), x, y); }

    Ref<Camera> camera;
};

}  // namespace morphtest
