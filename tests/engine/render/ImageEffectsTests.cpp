// Image effects keep the settings the game gives them.
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ImageEffectsTest : public testsupport::EngineTest {};

TEST_F(ImageEffectsTest, DepthOfFieldValuesAndFocus) {
    Ref<GameObject> cam = GameObject::Create("Cam");
    cam->AddComponent<Camera>();
    Ref<DepthOfFieldEffect> dof = cam->AddComponent<DepthOfFieldEffect>();
    Ref<GameObject> girl = GameObject::Create("Girl");
    dof->objectFocus = girl->transform();
    // The value goes in by field name as a double and must arrive in the float member, the same
    // one the code reads directly.
    Reflection::SetField(*dof, "focalSize", 0.2);
    Reflection::SetField(*dof, "focalZDistance", 7.5);
    EXPECT_FLOAT_EQ(dof->focalSize, 0.2f);
    EXPECT_FLOAT_EQ(dof->focalZDistance, 7.5f);
    // smoothness is not set in this test, so the 50 also pins its default. ScaleDown goes the
    // other way, from 50 to 0.5.
    EXPECT_FLOAT_EQ(DepthOfFieldEffect::ScaleUp(dof->smoothness), 50.0f);
    EXPECT_FLOAT_EQ(DepthOfFieldEffect::ScaleDown(50.0f), 0.5f);
    EXPECT_EQ(cam->GetComponent<DepthOfFieldEffect>()->objectFocus, girl->transform());
    // They draw nothing: a frame with them runs no blits of theirs.
    Graphics::ClearBlits();
    // The blit record is emptied just before the frame, so whatever it holds afterwards was made
    // by this frame.
    Step();
    EXPECT_TRUE(Graphics::blits().empty());
}

TEST_F(ImageEffectsTest, EveryEffectHasItsFieldsAndIsAnImageEffect) {
    Ref<GameObject> cam = GameObject::Create("Cam");
    const struct {
        const char* type;
        const char* field;
    } cases[] = {
        {"FrostImageEffect", "amount"},         {"BloomEffect", "flareThreshold"},
        {"GlowEffect", "glowIntensity"},        {"BlurEffect", "iterations"},
        {"AntialiasingEffect", "edgeSharpness"}, {"VignetteEffect", "chromaticAberration"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Components are made from their type name here, so a renamed or unregistered effect fails
        // at the next line. All six go on one object.
        Ref<Component> e = cam->AddComponent(c.type);
        ASSERT_TRUE(e.IsSet());
        EXPECT_TRUE(e->GetType().IsA(ImageEffectBase::StaticType()));
        // A non-null result means that the field can be reached through reflection under this
        // exact name.
        EXPECT_FALSE(Reflection::GetField(*e, c.field).is_null());
    }
    // This is the instance the loop added by name. Nothing has written to it, so the three values
    // are the effect's defaults.
    Ref<BloomEffect> bloom = cam->GetComponent<BloomEffect>();
    EXPECT_FLOAT_EQ(bloom->flareIntensity, 0.0f);
    EXPECT_FLOAT_EQ(bloom->flareThreshold, 0.3f);
    EXPECT_FLOAT_EQ(bloom->flareStretchWidth, 2.5f);
}

}  // namespace
