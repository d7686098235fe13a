#pragma once
// Tests that read the side view's picture: an orthographic camera at z -10 looking along +z over
// 10 x 10 units, black behind, so a 100 x 100 picture is 10 pixels a unit with the origin at
// pixel (50, 50), y up the picture.
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "support/EngineFixture.h"

namespace testsupport {

class OrthoPictureTest : public EngineTest {
protected:
    static constexpr int kSize = 100;
    void SetUp() override {
        EngineTest::SetUp();
        engine::Ref<engine::GameObject> go = engine::GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 0, -10});
        camera = go->AddComponent<engine::Camera>();
        camera->set_orthographic(true);
        camera->set_orthographicSize(5.0f);
        camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
        camera->set_backgroundColor(engine::Color::black);
    }
    void TearDown() override {
        engine::RenderSettings::ResetToDefaults();
        EngineTest::TearDown();
    }

    static engine::Ref<engine::Material> MaterialOf(const char* shader, const engine::Color& colour) {
        engine::Ref<engine::Material> m = engine::Object::CreateObject<engine::Material>(engine::Shader::Find(shader));
        if (m->HasProperty("_Color")) m->set_color(colour);
        return m;
    }
    // A square quad of the size facing the camera, without a collider.
    static engine::Ref<engine::GameObject> Quad(const engine::Ref<engine::Material>& material, engine::Vector3 position,
                                                float size) {
        engine::Ref<engine::GameObject> q = engine::GameObject::CreatePrimitive(engine::PrimitiveType::Quad);
        if (auto collider = q->GetComponent("Collider")) engine::Object::DestroyImmediate(collider);
        q->transform()->set_position(position);
        q->transform()->set_localScale({size, size, 1});
        q->GetComponent<engine::Renderer>()->set_sharedMaterial(material);
        return q;
    }
    static engine::Ref<engine::GameObject> Quad(const char* name, const engine::Ref<engine::Material>& material,
                                                engine::Vector3 position, float size) {
        engine::Ref<engine::GameObject> q = Quad(material, position, size);
        q->set_name(name);
        return q;
    }
    // The pixel of a world point (x, y) in this camera's picture.
    static engine::Color32 At(const engine::SideView::Image& img, float x, float y) {
        return img.GetPixel(int(std::floor(50.0f + x * 10.0f)), int(std::floor(50.0f - y * 10.0f)));
    }
    const engine::SideView::Image& Picture() { return engine::SideView::Render(kSize, kSize); }
    // A fresh picture's pixel at (x, y).
    engine::Color32 Probe(float x, float y) { return At(Picture(), x, y); }

    engine::Ref<engine::Camera> camera;
};

}  // namespace testsupport
