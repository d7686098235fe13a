/*
 * Builds camera rigs out of real objects and checks which one PlayerAvatarManager reports as
 * active, where it places the focus, and what it passes on to the depth of field, a follower
 * object and the on-screen camera list. The fixture creates the main rig but does not register it,
 * so each test chooses when SetMainAvatar() runs and can look at the state before it. Results are
 * read straight after a call where the manager acts at once, and after Step() where the work
 * belongs to a frame, as with deferred destruction, the follower and the drawn texts.
 */
#include "game/characters/vitals/PlayerAvatarManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/gui/GUI.h"
#include "engine/object/Transform.h"
#include "engine/render/ImageEffects.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/presentation/camera/FollowCamera.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/SmoothLookAt.h"

namespace {

using namespace game;

// A root with its avatar manager, and a main camera rig (camera, depth of field, follower and
// framing camera) at (1, 2, -10).
class PlayerAvatarManagerTest : public gametest::PlatformTest {
protected:
    // MakeRoot() has to come first, because Get() finds the manager that stands on the root. A
    // failed ASSERT here keeps the test body from running, so the tests can use the avatars
    // pointer without checking it again.
    void SetUp() override {
        PlatformTest::SetUp();
        MakeRoot();
        avatars = PlayerAvatarManager::Get();
        ASSERT_NE(avatars, nullptr);
        rig = MakeRig("Main rig");
        rig->transform()->set_position(Vector3(1.0f, 2.0f, -10.0f));
        main = rig->GetComponent<PlayerAvatar>();
    }
    // Carries just the parts that every test needs. A test that needs a SmoothLookAt,
    // PairFramingCamera or FollowCamera adds it to the rig itself, so the focus rules can be tried
    // with and without them.
    static Ref<GameObject> MakeRig(const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->AddComponent<PlayerAvatar>();
        go->AddComponent<Camera>();
        go->AddComponent<DepthOfFieldEffect>();
        return go;
    }
    // A game manager whose active character (the girl) stands at x = 4.
    Ref<GameObject> MakeGirl() {
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        const Ref<GameObject> girl = gametest::MakeGirlObject();
        girl->transform()->set_position(Vector3(4.0f, 0.0f, 0.0f));
        manager->SetCharacter(CharacterId::Girl, girl);
        return girl;
    }

    PlayerAvatarManager* avatars = nullptr;
    Ref<GameObject> rig;
    Ref<PlayerAvatar> main;
    Ref<GameManager> manager;
};

TEST_F(PlayerAvatarManagerTest, TheActiveAvatarIsTheActiveOverrideElseTheActiveMain) {
    EXPECT_FALSE(avatars->ActiveAvatar().IsSet());  // no main avatar yet
    avatars->SetMainAvatar(main);
    const Ref<GameObject> other = MakeRig("Cutscene rig");
    struct Case {
        const char* name;
        bool overrideActive, mainActive;
        std::function<Ref<GameObject>()> expected;
    };
    // Each row sets both active flags. An active override wins, an inactive one gives way to the
    // main rig, and with both off the result is an empty Ref, not the last rig used.
    const Case cases[] = {
        {"override active", true, false, [&] { return other; }},
        {"override inactive", false, true, [&] { return rig; }},
        {"both inactive", false, false, [] { return Ref<GameObject>(); }},
    };
    // Setting an override also switches the active flags of both rigs, so it is done once before
    // the loop. Inside the loop it would undo the flags that a case has just arranged.
    avatars->SetOverrideAvatar(other);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other->SetActive(c.overrideActive);
        rig->SetActive(c.mainActive);
        EXPECT_TRUE(avatars->ActiveAvatar().SameHandle(c.expected()));
        const Ref<Camera> camera = avatars->ActiveCamera();
        EXPECT_EQ(camera.IsSet(), c.expected().IsSet());
        // An empty Ref has no object to ask for, so the owner of the camera is compared only when
        // there is a camera.
        if (camera.IsSet()) {
            EXPECT_TRUE(camera->gameObject().SameHandle(c.expected()));
        }
    }
}

TEST_F(PlayerAvatarManagerTest, AnOverrideReplacesTheMainRigUntilCleared) {
    avatars->SetMainAvatar(main);
    const Ref<GameObject> other = MakeRig("Cutscene rig");
    // Starts inactive so that the activeSelf() check below proves that SetOverrideAvatar() turned
    // it on.
    other->SetActive(false);
    avatars->SetOverrideAvatar(other);
    EXPECT_FALSE(rig->activeSelf());
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(avatars->ActiveAvatar().SameHandle(other));

    // A destroyed object clears the override as nothing does.
    const Ref<GameObject> gone = GameObject::Create("Gone");
    // Destroy() is carried out during the following Step(), so the handle passed on after it
    // refers to an object that no longer exists.
    Object::Destroy(gone);
    Step();
    avatars->SetOverrideAvatar(gone);
    EXPECT_FALSE(avatars->get_OverrideAvatar().IsSet());
    // Clearing undoes both halves of the switch: the former override goes off and the main rig
    // comes back on.
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(rig->activeSelf());
    EXPECT_TRUE(avatars->ActiveAvatar().SameHandle(rig));
}

TEST_F(PlayerAvatarManagerTest, AnAvatarIsRegisteredOnceAndListedAfterTheMain) {
    const Ref<PlayerAvatar> extra = MakeRig("Extra")->GetComponent<PlayerAvatar>();
    EXPECT_TRUE(avatars->RegisterAvatar(extra));
    EXPECT_FALSE(avatars->RegisterAvatar(extra));
    avatars->SetMainAvatar(main);
    // The extra avatar was registered before the main one was set, yet the main one is listed
    // first, so the order comes from the role and not from the time of registration. A size of 2
    // also shows that the refused second registration left no duplicate.
    const auto all = avatars->CollectAvatars();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].SameHandle(main));
    EXPECT_TRUE(all[1].SameHandle(extra));
}

TEST_F(PlayerAvatarManagerTest, TheFocusIsTheFollowedTargetTheFramingPointOrTheRig) {
    EXPECT_EQ(avatars->AvatarFocusPosition(), Vector3::zero);  // no main avatar
    avatars->SetMainAvatar(main);
    const Ref<SmoothLookAt> follower = rig->AddComponent<SmoothLookAt>();
    const Ref<PairFramingCamera> framing = rig->AddComponent<PairFramingCamera>();
    const Ref<GameObject> target = GameObject::Create("Target");
    target->transform()->set_position(Vector3(7.0f, 1.0f, 0.0f));
    // The framing point, the target and the rig's own position differ in every coordinate that
    // could be mistaken, so a wrong source shows up as a wrong value.
    const Vector3 point(3.0f, 3.0f, 0.0f);
    const Vector3 own(1.0f, 2.0f, -10.0f);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Vector3 expected;
    };
    // The rows build on one another and must stay in this order. The followed target gives (7, 1,
    // 0); holding or disabling the follower falls through to the framing point (3, 3, 0); with
    // framing off as well the rig's (1, 2, -10) is left. The last row enables the follower again
    // but destroys its target, so the result is still the rig. The expected values are copied when
    // the table is built, before the target is destroyed.
    const Case cases[] = {
        {"no target, no framing point", [] {}, own},
        {"followed target", [&] { follower->SetTarget(target); }, target->transform()->position()},
        {"held follower, framing point in use", [&] { follower->set_Held(true); framing->SetFramingPoint(point, true); }, point},
        {"follower free again, but disabled", [&] { follower->set_Held(false); follower->set_enabled(false); }, point},
        {"framing switched off", [&] { framing->set_enabled(false); }, own},
        {"target gone", [&] { follower->set_enabled(true); Object::DestroyImmediate(target); }, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_EQ(avatars->AvatarFocusPosition(), c.expected);
    }
}

TEST_F(PlayerAvatarManagerTest, TheMainRigFocusesOnTheActiveCharacterWhenOneIsStored) {
    avatars->SetMainAvatar(main);
    const Ref<DepthOfFieldEffect> dof = rig->GetComponent<DepthOfFieldEffect>();
    EXPECT_FALSE(dof->objectFocus.IsSet());  // no game manager yet: nothing to focus on
    const Ref<GameObject> girl = MakeGirl();  // storing her refreshes the avatar
    EXPECT_TRUE(dof->objectFocus.SameHandle(girl->transform()));

    const Ref<GameObject> other = MakeRig("Cutscene rig");
    // The function is static and takes any rig: this one was never set as main or override and
    // still receives the girl's transform.
    PlayerAvatarManager::FocusOnActiveCharacter(other);
    EXPECT_TRUE(other->GetComponent<DepthOfFieldEffect>()->objectFocus.SameHandle(girl->transform()));
}

TEST_F(PlayerAvatarManagerTest, AFollowerStaysAtTheFocusInThePlaneZeroZ) {
    avatars->SetMainAvatar(main);
    const Ref<GameObject> follower = GameObject::Create("Follower");
    follower->AddComponent<PlayerFollower>();
    // Starts at z = 5, so the first check proves that z is set to 0 and not merely left alone.
    // Without a followed target the focus is the rig's position, and its x and y are copied while
    // its z of -10, later -25, is dropped.
    follower->transform()->set_position(Vector3(0.0f, 0.0f, 5.0f));
    Step();
    EXPECT_EQ(follower->transform()->position(), Vector3(1.0f, 2.0f, 0.0f));
    rig->transform()->set_position(Vector3(-3.0f, 0.5f, -25.0f));
    Step();
    EXPECT_EQ(follower->transform()->position(), Vector3(-3.0f, 0.5f, 0.0f));
}

TEST_F(PlayerAvatarManagerTest, TheCameraListNamesEveryCameraWhileShown) {
    // A frame with the list at its default setting shows that nothing is drawn until it is
    // switched on. The texts are collected while the frame runs, hence the Step() before each look
    // at them.
    Step();
    EXPECT_TRUE(engine::GUI::DrawnTexts().empty());
    avatars->set_ShowCameraList(true);
    Step();
    const auto texts = engine::GUI::DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), PlayerAvatarManager::kCameraListTitle), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(PlayerAvatarManager::kCameraLabelPrefix) + "Main rig"),
              texts.end());
}

TEST_F(PlayerAvatarManagerTest, AFlagMarkerOverridesTheFollowCameraKeepingItsValue) {
    const Ref<FollowCamera> camera = rig->AddComponent<FollowCamera>();
    // Set to true first, so that the false after ApplyTo() can come only from the marker, and the
    // true after the restore only from the value kept aside.
    camera->LookAtCharacter = true;
    const Ref<CameraFlagMarker> marker = GameObject::Create("Marker")->AddComponent<CameraFlagMarker>();
    marker->ApplyTo(camera);
    EXPECT_FALSE(camera->LookAtCharacter);
    camera->RestoreLookAtCharacter();
    EXPECT_TRUE(camera->LookAtCharacter);
}

}  // namespace
