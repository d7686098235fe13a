// The frost effect shows its set amount unless suppressed, on the camera's frost image effect.
#include "game/fx/FrostEffect.h"

#include <gtest/gtest.h>

#include "engine/render/ImageEffects.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class FrostEffectTest : public testsupport::EngineTest {};

TEST_F(FrostEffectTest, TheImageShowsTheSetAmountUnlessSuppressed) {
    const Ref<GameObject> camera = GameObject::Create("Camera");
    const Ref<FrostImageEffect> image = camera->AddComponent<FrostImageEffect>();
    const Ref<FrostEffect> frost = camera->AddComponent<FrostEffect>();
    frost->SetAmount(0.4f);
    EXPECT_FLOAT_EQ(image->amount, 0.4f);
    frost->SetSuppressed(true);
    EXPECT_FLOAT_EQ(image->amount, 0.0f);
    frost->SetAmount(0.7f);  // kept for later, not shown
    EXPECT_FLOAT_EQ(image->amount, 0.0f);
    EXPECT_FLOAT_EQ(frost->get_Amount(), 0.7f);
    frost->SetSuppressed(false);
    EXPECT_FLOAT_EQ(image->amount, 0.7f);
    // Without an image effect the amount is only kept.
    const Ref<FrostEffect> alone = GameObject::Create("Bare")->AddComponent<FrostEffect>();
    EXPECT_NO_THROW(alone->SetAmount(0.2f));
    EXPECT_FLOAT_EQ(alone->get_DisplayedAmount(), 0.2f);
}

}  // namespace
