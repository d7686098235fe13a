// Riding moving platforms and the motor's contact reports: attaching once, platforms sunk in
// water, leaving other platforms, fall damage, walls and the push on a loose body below.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/characters/vitals/AutoparentCharacter.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/triggers/SwimZoneTrigger.h"

using namespace chartest;

namespace {

// The contact tests feed hand-built reports straight into OnMotorCollision, so no physics hit has
// to be staged; the platform tests use real objects whose components have been through a step.
class CharacterPlatformTest : public ControllerTest {
protected:
    // A lift object at `at` with its platform volume as a child (the volume's target is the lift).
    Ref<AutoparentCharacter> MakePlatform(Vector3 at) {
        Ref<GameObject> lift = GameObject::Create("Lift");
        lift->transform()->set_position(at);
        Ref<GameObject> volume = GameObject::Create("Volume");
        // With false the volume keeps its local pose, so it sits at the lift's position instead of
        // staying at the origin.
        volume->transform()->SetParent(lift->transform(), false);
        Ref<BoxCollider> box = volume->AddComponent<BoxCollider>();
        box->set_isTrigger(true);
        box->set_size(Vector3(2, 1, 2));
        Ref<AutoparentCharacter> platform = volume->AddComponent<AutoparentCharacter>();
        Step();  // its start resolves the target
        return platform;
    }
    // Kind and Point are enough for the fall and wall tests. The collider stays an empty handle
    // unless a test needs the contact to name the object that was hit, as the push test does.
    static MotorCollisionInfo Contact(int kind, Vector3 point, const Ref<Collider>& collider = Ref<Collider>()) {
        MotorCollisionInfo info;
        info.Kind = kind;
        info.Point = point;
        info.Collider = collider;
        return info;
    }
    // Dereferences the existing manager without a check, so it must not be called while the
    // instance is cleared.
    static Ref<GameObject> CharacterRoot() { return GameManager::get_ExistingInstance()->get_ContainerB(); }
};

}  // namespace

// The second attach to the same platform has to be a no-op: the count stays at 1 while the current
// platform, the transform's parent and the motor's flag all agree on the lift.
TEST_F(CharacterPlatformTest, AttachingParentsThroughTheMotorOnceAndRaisesTheEventOnce) {
    Character c = Standing();
    const Ref<AutoparentCharacter> platform = MakePlatform(Vector3(0, 0.5f, 0));
    int heard = 0;
    c.controller->PlatformChanged += [&](AutoparentCharacter* sender, AutoparentEventArgs* args) {
        ++heard;
        EXPECT_EQ(sender, platform.get());
        EXPECT_TRUE(args->Occupant == c.go->transform());
        EXPECT_EQ(args->Attached, 1);
    };
    c.controller->AttachToPlatform(platform);
    c.controller->AttachToPlatform(platform);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(c.controller->get_CurrentPlatform() == platform);
    EXPECT_TRUE(c.go->transform()->parent() == platform->Target());
    EXPECT_TRUE(c.motor->get_IsParented());
    c.controller->Ground().PlatformAttachDisabled = true;
    // Cleared by hand because the platform is still current from the calls above. Otherwise the
    // last check would find the old platform and say nothing about the switch.
    c.controller->Ground().CurrentPlatform = nullptr;
    c.controller->AttachToPlatform(platform);
    EXPECT_FALSE(c.controller->get_CurrentPlatform().IsSet()) << "attaching switched off";
}

// The limit is the water surface less 0.5. With the surface at 2.0 that is 1.5, so a platform at
// 1.4 is refused and one at 1.6 is accepted. The third case repeats 1.4 with just the secondary
// volume set, showing that either volume can refuse the ride.
TEST_F(CharacterPlatformTest, APlatformSunkMoreThanHalfAUnitBelowTheWaterIsNotRidden) {
    struct Case {
        float platformY;
        bool secondaryOnly;
        bool attached;
    };
    Ref<GameObject> water = GameObject::Create("Water");
    const Ref<SwimZoneTrigger> zone = water->AddComponent<SwimZoneTrigger>();
    zone->surfaceHeight = 2.0f;
    float x = -9.0f;
    for (const Case& k : {Case{1.4f, false, false}, Case{1.6f, false, true}, Case{1.4f, true, false}, Case{3.0f, false, true}}) {
        // The step is added before use, so the cases stand at x = -5, -1, 3 and 7. Platform
        // volumes are 2 wide, which leaves a gap of 2 between neighbours.
        Character c = Standing(x += 4.0f);
        (k.secondaryOnly ? c.controller->Water().SecondaryWaterVolume : c.controller->Water().PrimaryWaterVolume) = zone;
        const Ref<AutoparentCharacter> platform = MakePlatform(Vector3(x, k.platformY, 0));
        c.controller->AttachToPlatform(platform);
        EXPECT_EQ(c.controller->get_CurrentPlatform().IsSet(), k.attached) << k.platformY << k.secondaryOnly;
    }
}

// OnPlatformExit is called for a platform that is not the current one. A current platform blocks
// the detach, and so does having the character root as parent; what remains is a character still
// hanging under some other transform, which is released.
TEST_F(CharacterPlatformTest, LeavingAnotherPlatformDetachesOnlyWithNoneCurrentAndAParentBesidesTheCharacterRoot) {
    struct Case {
        const char* name;
        bool current;       // the character rides a platform other than the one it leaves
        bool underRoot;     // otherwise its parent is the character root (or the lift)
        bool detaches;
    };
    float x = -9.0f;
    for (const Case& k : {Case{"another is current", true, false, false}, Case{"under the character root", false, true, false},
                          Case{"parented elsewhere", false, false, true}}) {
        Character c = Standing(x += 4.0f);
        const Ref<AutoparentCharacter> left = MakePlatform(Vector3(x, 0.5f, 0));
        const Ref<AutoparentCharacter> other = MakePlatform(Vector3(x, 3.0f, 0));
        // Riding goes through the controller so that a current platform is recorded. The other two
        // cases set the parent directly, which leaves the current platform empty.
        if (k.current) c.controller->AttachToPlatform(other);
        else c.go->transform()->SetParent(k.underRoot ? CharacterRoot()->transform() : left->Target());
        int detached = 0;
        // Subscribed after the setup, so the attach to the other platform is not heard. The detach
        // arrives with a null sender here, because no platform is current that could be named.
        c.controller->PlatformChanged += [&](AutoparentCharacter* sender, AutoparentEventArgs* args) {
            if (args->Attached == 0 && sender == nullptr) ++detached;
        };
        c.controller->OnPlatformExit(left);
        EXPECT_EQ(detached, k.detaches ? 1 : 0) << k.name;
    }
    Character c = Standing(x += 4.0f);
    const Ref<AutoparentCharacter> current = MakePlatform(Vector3(x, 0.5f, 0));
    c.controller->AttachToPlatform(current);
    // The same call with the current platform takes the other path: it clears the link and the
    // motor's parented flag without regard to the parent.
    c.controller->OnPlatformExit(current);
    EXPECT_FALSE(c.controller->get_CurrentPlatform().IsSet()) << "leaving the current platform always detaches";
    EXPECT_FALSE(c.motor->get_IsParented());
}

// A drop is the difference between two successive ground contact heights. The first case falls
// limit + 0.5 and is hurt; the second falls exactly the limit and is not, so the comparison is
// strict. The last two each take away one component the damage depends on.
TEST_F(CharacterPlatformTest, ADropBeyondTheFallDamageHeightHurtsOnlyPlayableCharacters) {
    struct Case {
        const char* name;
        bool companion, health;
        float from, to;
        bool hurt;
    };
    const float limit = GameManager::get_ExistingInstance()->fallDamageHeight;
    float x = -9.0f;
    for (const Case& k : {Case{"a long drop", true, true, 5.0f, 5.0f - limit - 0.5f, true},
                          Case{"exactly the height", true, true, 5.0f, 5.0f - limit, false},
                          Case{"no companion AI", false, true, 5.0f, 0.0f, false},
                          Case{"no health", true, false, 5.0f, 0.0f, false}}) {
        Character c = Standing(x += 4.0f, true, [&](TestCharacter& t) {
            if (k.companion) t.gameObject()->AddComponent<CompanionAI>();
            if (k.health) t.gameObject()->AddComponent<Health>();
        });
        const Ref<Health> health = c.go->GetComponent<Health>();
        // Sets the height to measure from. The second report, at the lower height, is the one that
        // can do damage.
        c.controller->OnMotorCollision(Contact(MotorCollisionInfo::kGround, Vector3(x, k.from, 0)));
        c.controller->OnMotorCollision(Contact(MotorCollisionInfo::kGround, Vector3(x, k.to, 0)));
        // The contact height is stored in all four cases, whether or not damage follows, so the
        // next drop is measured from the newest landing.
        EXPECT_FLOAT_EQ(c.controller->Ground().lastContactHeight, k.to) << k.name;
        // Without a Health component there is nothing more to read; that case shows that the
        // contact is handled and its height kept.
        if (!health) continue;
        // The damage does not grow with the excess: half a unit beyond the limit already takes the
        // health from 100 to 0.
        EXPECT_EQ(health->get_Current(), k.hurt ? 0.0f : 100.0f) << k.name;
        const HealthHit hit = health->GetLastDamage();
        if (!k.hurt) continue;
        // An ASSERT, since the lines below dereference the damage and a missing one has to end the
        // test here.
        ASSERT_TRUE(hit.damage) << k.name;
        EXPECT_EQ(hit.damage->Type, 2);
        EXPECT_TRUE(hit.damage->FlagB);
        EXPECT_EQ(hit.damage->IntC, 1);
        EXPECT_EQ(hit.damage->get_Amount(), DamageInfo::kFullAmount);
        EXPECT_FALSE(hit.source.IsSet());
    }
}

TEST_F(CharacterPlatformTest, TheFirstLandingComparesAgainstNoHeightAndHurtsNobody) {
    // Dropped onto a tower 6 high: the first landing after start hurts nobody.
    Ref<BoxCollider> tower = MakeBox("Tower", Vector3(0, 3.0f, 0), Vector3(2, 6, 2));
    Character c = MakeCharacter(Vector3(0, 9.0f, 0), true, [](TestCharacter& t) {
        t.gameObject()->AddComponent<CompanionAI>();
        t.gameObject()->AddComponent<Health>();
    });
    const Ref<Health> health = c.go->GetComponent<Health>();
    // Read before any step, while the sentinel is still in place. It has to be recognised as "no
    // earlier contact" and not used as a number in the drop calculation.
    EXPECT_EQ(c.controller->Ground().lastContactHeight, CharacterAnimBase::kNoHeight);
    ASSERT_TRUE(StepUntil([&] { return c.controller->Ground().lastContactHeight != CharacterAnimBase::kNoHeight; }));
    EXPECT_NEAR(c.controller->Ground().lastContactHeight, 6.0f, 0.05f);
    EXPECT_EQ(health->get_Current(), 100.0f);

    // The tower goes: the 6 down to the floor are measured from the last landing.
    Object::Destroy(tower->gameObject());
    // The floor contact comes in near 0, so waiting for a height below 1 skips the stored 6 and
    // ends at the second landing.
    ASSERT_TRUE(StepUntil([&] { return c.controller->Ground().lastContactHeight < 1.0f; }));
    EXPECT_EQ(health->get_Current(), 0.0f);
}

// The fall damage height lives on the manager, so with no manager the contact code has no limit to
// compare with and must skip damage, even for a drop of 20.
TEST_F(CharacterPlatformTest, WithoutAGameManagerThereIsNoFallDamageAndNoneIsMade) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) {
        t.gameObject()->AddComponent<CompanionAI>();
        t.gameObject()->AddComponent<Health>();
    });
    // The handle is kept so that the same manager can be put back at the end.
    const Ref<GameManager> manager = GameManager::get_Instance();
    GameManager::set_Instance(Ref<GameManager>());
    c.controller->OnMotorCollision(Contact(MotorCollisionInfo::kGround, Vector3(0, 20.0f, 0)));
    c.controller->OnMotorCollision(Contact(MotorCollisionInfo::kGround, Vector3(0, 0.0f, 0)));
    // Asked after both contacts: a handler that created a manager on demand would be caught here.
    EXPECT_FALSE(GameManager::get_HasInstance());
    EXPECT_EQ(c.go->GetComponent<Health>()->get_Current(), 100.0f);
    // The checks above are EXPECTs, which do not leave the test when they fail, so the shared
    // instance is restored in that case too.
    GameManager::set_Instance(manager);
}

// Both wall kinds clear the current and the target air speed, but not while ground contacts are
// disallowed on the motor. A head contact leaves both speeds alone. The contact point is the same
// in all cases, so the kind alone makes the difference.
TEST_F(CharacterPlatformTest, WallContactsStopTheAirSpeedWhileGroundContactsCount) {
    struct Case {
        int kind;
        bool contactAllowed;
        bool stops;
    };
    Character c = Standing();
    for (const Case& k : {Case{MotorCollisionInfo::kWallAhead, true, true}, Case{MotorCollisionInfo::kWallBehind, true, true},
                          Case{MotorCollisionInfo::kWallAhead, false, false}, Case{MotorCollisionInfo::kHead, true, false}}) {
        // Sets horizontalSpeed and targetAirSpeedX together, as the cases that do not stop show,
        // and undoes the stop left by the case before.
        c.controller->SetHorizontalSpeed(2.5f);
        c.motor->set_GroundContactAllowed(k.contactAllowed);
        c.controller->OnMotorCollision(Contact(k.kind, Vector3(1, 1, 0)));
        EXPECT_EQ(c.controller->horizontalSpeed, k.stops ? 0.0f : 2.5f) << k.kind << k.contactAllowed;
        EXPECT_EQ(c.controller->targetAirSpeedX, k.stops ? 0.0f : 2.5f);
    }
}

// The push is 10 times the scale squared: scale 1 gives 10, and scale 2 gives 10 * 2 * 2 = 40. A
// kinematic body takes no push at all.
TEST_F(CharacterPlatformTest, ALandingPushesALooseBodyBelowByTenTimesTheScaleSquared) {
    struct Case {
        float scale;
        bool kinematic;
        float push;
    };
    Character c = Standing();
    float x = -6.0f;
    for (const Case& k : {Case{1.0f, false, 10.0f}, Case{2.0f, false, 40.0f}, Case{2.0f, true, 0.0f}}) {
        Ref<BoxCollider> box = MakeBox("Crate", Vector3(x += 4.0f, 5.0f, 0), Vector3(1, 1, 1));
        Ref<Rigidbody> body = box->gameObject()->AddComponent<Rigidbody>();
        // Without gravity the body's vertical velocity after the step comes from the push alone.
        body->set_useGravity(false);
        body->set_constraints(112);  // no rotation
        body->set_isKinematic(k.kinematic);
        c.controller->Ground().contactPushScale = k.scale;
        // The point is the middle of the crate's top face, 5 + 0.5, and the collider leads the
        // controller to the body.
        c.controller->OnMotorCollision(Contact(MotorCollisionInfo::kGround, Vector3(x, 5.5f, 0), box));
        Step();
        // The push acts as a force over one fixed step, hence the division by mass and the factor
        // of the step time. With a mass of 1 and a step of 0.02 s, scale 2 would give -40 * 0.02 =
        // -0.8.
        const float expected = k.kinematic ? 0.0f : -k.push / body->mass() * Time::fixedDeltaTime();
        EXPECT_NEAR(body->velocity().y, expected, 1e-3f) << k.scale << k.kinematic;
    }
}

TEST_F(CharacterPlatformTest, APlacedCharacterRidesNothingAndIsBackUnderItsStartParent) {
    Character c = Standing();
    // Taken before attaching, since attaching replaces the parent.
    const Ref<Transform> home = c.go->transform()->parent();
    const Ref<AutoparentCharacter> platform = MakePlatform(Vector3(0, 0.5f, 0));
    c.controller->AttachToPlatform(platform);
    // Left through the volume: unlinked, but the motor puts back only the parents of avatars.
    c.controller->OnPlatformExit(platform);
    ASSERT_TRUE(c.go->transform()->parent() == platform->Target());
    // Set by hand so that LeaveAllPlatforms has a ground parent to clear as well as the leftover
    // transform parent.
    c.controller->Ground().groundParent = platform->Target()->gameObject();
    c.controller->LeaveAllPlatforms();
    EXPECT_TRUE(c.go->transform()->parent() == home);
    EXPECT_FALSE(c.controller->get_GroundParent().IsSet());
    EXPECT_FALSE(c.controller->get_CurrentPlatform().IsSet());
}
