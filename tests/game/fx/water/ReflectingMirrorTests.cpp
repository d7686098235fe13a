// The mirror: pass cameras per rendering camera into one texture, the texture and the
// projection handed to the materials, the world scale taken out, no pitch; the light feed.
#include "game/fx/water/ReflectingMirror.h"

#include <gtest/gtest.h>

#include "WaterTestSupport.h"

namespace {

using namespace game;
using watertest::WaterTest;

// The pass camera's pose while it renders.
class PoseProbe : public MonoBehaviour {
    ENGINE_COMPONENT(PoseProbe, MonoBehaviour)
public:
    // Keeps the value of the last render only, so a test reads it after the step it cares about.
    Vector3 euler;

protected:
    // The pose has to be taken during the pass: the mirror moves its pass camera back afterwards,
    // so reading the transform after a step would show the restored pose.
    void OnPreRender() override { euler = transform()->eulerAngles(); }
};

// Builds on the water fixture's camera and adds a mirror with two materials, one whose shader has
// the reflection texture and one whose shader lacks it.
class ReflectingMirrorTest : public WaterTest {
protected:
    // A mirror standing upright at z = 5, facing the camera (its up vector towards -z).
    Ref<ReflectingMirror> MakeMirror(const Vector3& scale = Vector3::one) {
        const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Plane);
        if (auto collider = go->GetComponent("Collider")) Object::DestroyImmediate(collider);
        go->set_name("Mirror");
        go->transform()->set_position(Vector3(0, 1, 5));
        // Minus 90 degrees about x turns the plane's up vector from (0, 1, 0) to (0, 0, -1).
        go->transform()->set_eulerAngles(Vector3(-90, 0, 0));
        go->transform()->set_localScale(scale);
        withTexture = Object::CreateObject<Material>(WaterShader(""));
        withoutTexture = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        go->GetComponent<Renderer>()->set_sharedMaterials({withTexture, withoutTexture});
        // The component goes on last, when pose, scale and both materials are already in place.
        return go->AddComponent<ReflectingMirror>();
    }
    // What the mirror hands the materials for the camera.
    static Matrix4x4 Expected(const Camera& cam, const Transform& mirror) {
        // Each axis is divided by its world scale, so no component of the scale may be zero. A
        // scale of (2, 1, 4) gives the factors (0.5, 1, 0.25).
        const Vector3 s = mirror.lossyScale();
        const Matrix4x4 local = mirror.localToWorldMatrix() * Matrix4x4::Scale(Vector3(1 / s.x, 1 / s.y, 1 / s.z));
        // Read from right to left: mirror space to world, to the camera, to clip space, then to
        // texture space. The last step halves and shifts by a half, so -1 becomes 0 and 1 becomes
        // 1.
        return Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0.5f), Quaternion::identity, Vector3(0.5f, 0.5f, 0.5f)) *
               cam.projectionMatrix() * cam.worldToCameraMatrix() * local;
    }
    Ref<Material> withTexture, withoutTexture;
};

TEST_F(ReflectingMirrorTest, TwoCamerasTwoPassCamerasOneTextureTheLastDrawnsMatrix) {
    const Ref<ReflectingMirror> mirror = MakeMirror();
    const Ref<Camera> second = MakeCamera("Second", Vector3(3, 2, -8));
    second->set_depth(1);  // drawn after the main camera
    Step();
    ASSERT_EQ(mirror->reflectionCameras.size(), 2u);
    // The lookup with at() throws on a missing key, so it also checks that the entries are filed
    // under the rendering cameras.
    const Ref<Camera> a = mirror->reflectionCameras.at(camera), b = mirror->reflectionCameras.at(second);
    EXPECT_EQ(a->targetTexture(), mirror->reflectionTexture);
    EXPECT_EQ(b->targetTexture(), mirror->reflectionTexture);
    EXPECT_EQ(a->cullingMask() & (1 << 4), 0);
    // A material holds one matrix at a time and each rendering camera overwrites it. After the
    // frame it is the second camera's, since that one draws last.
    EXPECT_EQ(withTexture->GetMatrix(ReflectingMirror::kProjectionMatrix), Expected(*second, *mirror->transform()));
    EXPECT_FALSE(ReflectingMirror::passInProgress);
    // Only the material with the property gets the texture; both get the matrix.
    EXPECT_EQ(withTexture->GetTexture(ReflectiveWaterBase::kReflectionTexture), mirror->reflectionTexture);
    EXPECT_FALSE(withoutTexture->GetTexture(ReflectiveWaterBase::kReflectionTexture).IsSet());
    EXPECT_EQ(withoutTexture->GetMatrix(ReflectingMirror::kProjectionMatrix), Expected(*second, *mirror->transform()));
    // Released on disable, rebuilt at the next pass.
    const Ref<RenderTexture> texture = mirror->reflectionTexture;
    // The local references to the texture and to the first pass camera outlive the mirror's own,
    // so they can show that the objects themselves were destroyed.
    mirror->set_enabled(false);
    EXPECT_FALSE(texture);
    EXPECT_FALSE(a);
    EXPECT_TRUE(mirror->reflectionCameras.empty());
    mirror->set_enabled(true);
    Step();
    EXPECT_EQ(mirror->reflectionCameras.size(), 2u);
}

TEST_F(ReflectingMirrorTest, TheWorldScaleIsTakenOutOfTheMatrix) {
    const Ref<ReflectingMirror> mirror = MakeMirror(Vector3(2, 1, 4));
    Step();
    const Matrix4x4 got = withTexture->GetMatrix(ReflectingMirror::kProjectionMatrix);
    // The reciprocals of (2, 1, 4) are written out here instead of calling the helper, so the
    // division is checked against plain numbers.
    const Matrix4x4 unscaled = mirror->transform()->localToWorldMatrix() * Matrix4x4::Scale(Vector3(0.5f, 1, 0.25f));
    const Matrix4x4 expected = Matrix4x4::TRS(Vector3(0.5f, 0.5f, 0.5f), Quaternion::identity, Vector3(0.5f, 0.5f, 0.5f)) *
                               camera->projectionMatrix() * camera->worldToCameraMatrix() * unscaled;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f) << i;
}

TEST_F(ReflectingMirrorTest, TheMirroredCameraKeepsNoPitch) {
    // Pitch and yaw are both non-zero, so the test can tell a dropped pitch from a rotation that
    // was reset as a whole.
    camera->transform()->set_eulerAngles(Vector3(20, 10, 0));
    const Ref<ReflectingMirror> mirror = MakeMirror();
    Step();
    const Ref<Camera> pass = mirror->reflectionCameras.at(camera);
    // The pass camera exists only after the first step, so the probe is added now and filled by
    // the second one.
    const Ref<PoseProbe> probe = pass->gameObject()->AddComponent<PoseProbe>();
    Step();
    EXPECT_NEAR(probe->euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(probe->euler.y, 10.0f, 1e-3f);
    EXPECT_EQ(pass->transform()->position(), camera->transform()->position()) << "moved back after";
}

TEST_F(ReflectingMirrorTest, OnlyTheSetLightChangesItsPair) {
    const Ref<GameObject> go = GameObject::CreatePrimitive(PrimitiveType::Quad);
    go->GetComponent<Renderer>()->set_sharedMaterial(Object::CreateObject<Material>(Shader::Find("Diffuse")));
    const Ref<LightDirectionToMaterial> feed = go->AddComponent<LightDirectionToMaterial>();
    const Ref<GameObject> lamp = GameObject::Create("Lamp");
    // A yaw of 90 degrees turns forward from +z to +x, so the direction expected in the material
    // is -x.
    lamp->transform()->set_eulerAngles(Vector3(0, 90, 0));  // forward along +x
    const Ref<Light> light = lamp->AddComponent<Light>();
    light->set_color(Color(1, 0.5f, 0, 1));
    // The first light stays unset, and its direction and colour are expected to read as zero
    // below.
    feed->secondLight = light;
    Step();
    // The renderer's own copy of the material is read here, not the shared one assigned above.
    const Ref<Material> own = go->GetComponent<Renderer>()->material();
    const Vector4 d = own->GetVector(LightDirectionToMaterial::kSecondDirection);
    EXPECT_NEAR(d.x, -1.0f, 1e-5f) << "the light's backward vector";
    EXPECT_EQ(d.w, 0.0f);
    EXPECT_EQ(own->GetColor(LightDirectionToMaterial::kSecondColor), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(own->GetVector(LightDirectionToMaterial::kFirstDirection), Vector4::zero);
    EXPECT_EQ(own->GetColor(LightDirectionToMaterial::kFirstColor), Color(0, 0, 0, 0));
    EXPECT_FALSE(go->GetComponent<Renderer>()->sharedMaterial()->GetTexture("x").IsSet());
    // A destroyed light leaves its values.
    Object::DestroyImmediate(lamp);
    // This step runs with a reference to a destroyed light. It must neither throw nor write zeros
    // over the last direction.
    Step();
    EXPECT_NEAR(own->GetVector(LightDirectionToMaterial::kSecondDirection).x, -1.0f, 1e-5f);
}

}  // namespace
