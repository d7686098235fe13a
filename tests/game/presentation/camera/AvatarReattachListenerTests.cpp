/*
 * Checks how the camera rig registers itself as the main player avatar and aims its depth of field
 * at the active character. The fixture only builds the objects; the listener does its work in the
 * first frame, so tests that need the registration call Step first. AttachTo then moves the main
 * avatar to another object through the shared PlayerAvatarManager.
 */
#include "game/presentation/camera/AvatarReattachListener.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"

namespace {

using namespace game;

// A root, a game manager whose active character is the girl, and a camera rig carrying the
// listener and a depth of field.
class AvatarReattachListenerTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        // `girl` is assigned inside the call, so the fixture keeps the same object that the
        // manager receives, for the focus check later.
        GameObject::Create("Game manager")->AddComponent<GameManager>()->SetCharacter(CharacterId::Girl, girl = gametest::MakeGirlObject());
        rig = GameObject::Create("Rig");
        rig->AddComponent<Camera>();
        dof = rig->AddComponent<DepthOfFieldEffect>();
        listener = rig->AddComponent<AvatarReattachListener>();
    }
    Ref<GameObject> girl, rig;
    Ref<DepthOfFieldEffect> dof;
    Ref<AvatarReattachListener> listener;
};

TEST_F(AvatarReattachListenerTest, AtItsStartTheRigBecomesTheMainAvatarAndFocusesOnTheActiveCharacter) {
    // Adding the component in SetUp registers nothing yet; that waits for the first Step.
    EXPECT_FALSE(PlayerAvatarManager::Get()->HasMainAvatar());
    Step();
    EXPECT_TRUE(PlayerAvatarManager::Get()->MainAvatar().SameHandle(listener));
    EXPECT_TRUE(PlayerAvatarManager::Get()->ActiveAvatar().SameHandle(rig));
    EXPECT_TRUE(dof->objectFocus.SameHandle(girl->transform()));
}

TEST_F(AvatarReattachListenerTest, AttachToTakesTheAvatarOfTheComponentsObjectAndIgnoresOthers) {
    Step();
    const Ref<GameObject> other = GameObject::Create("Other rig");
    const Ref<Camera> camera = other->AddComponent<Camera>();
    const Ref<PlayerAvatar> avatar = other->AddComponent<PlayerAvatar>();
    AvatarReattachListener::AttachTo(camera);
    EXPECT_TRUE(PlayerAvatarManager::Get()->MainAvatar().SameHandle(avatar));
    // Nothing without an avatar on the object, nor for a destroyed component.
    AvatarReattachListener::AttachTo(GameObject::Create("Plain")->AddComponent<Camera>());
    AvatarReattachListener::AttachTo(Ref<Component>());
    // From here `listener` is a handle to a destroyed component. AttachTo has to treat it like the
    // null one and leave the other rig's avatar in place.
    Object::DestroyImmediate(listener);
    AvatarReattachListener::AttachTo(listener);
    EXPECT_TRUE(PlayerAvatarManager::Get()->MainAvatar().SameHandle(avatar));
}

}  // namespace
