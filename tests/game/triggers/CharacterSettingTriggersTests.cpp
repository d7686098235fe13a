// The character setting volumes: the stay zone, the wind shelter, the zone float and the
// message volume, each with a character standing inside.
#include "game/triggers/CharacterSettingTriggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../characters/animation/controller/CharacterTestSupport.h"
#include "engine/object/Reflection.h"
#include "game/triggers/HeightTargetZoneTrigger.h"
#include "game/triggers/MotorSettingTrigger.h"

using namespace chartest;

namespace settingtest {

// Notes the messages a message volume sends it.
class VolumeMessageLog : public MonoBehaviour {
    ENGINE_COMPONENT(VolumeMessageLog, MonoBehaviour)
public:
    // Binds the handlers to the names the message volume sends, taken from its own constants, so a
    // renamed message still arrives here. The base class registers its members first.
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Method(SendMessageTrigger::kStepMessage, &VolumeMessageLog::OnStep);
        r.Method(SendMessageTrigger::kFinalMessage, &VolumeMessageLog::OnFinal);
    }
    // The index goes into the text, so comparing the log checks the numbering and order of the
    // steps as well as their count.
    void OnStep(int index) { log.push_back("step " + std::to_string(index)); }
    void OnFinal() { log.push_back("final"); }
    std::vector<std::string> log;
};

}  // namespace settingtest

using settingtest::VolumeMessageLog;

namespace {

// Keeps the character and receiver of the latest MakeMessageVolume call as members, so a test can
// inspect and destroy them. Each call replaces both, so a loop must clear away the old objects
// before the next one.
class CharacterSettingTriggersTest : public ControllerTest {
protected:
    // A message volume around a character standing at 0 with that state factor.
    Ref<SendMessageTrigger> MakeMessageVolume(float factor) {
        character = Standing(0.0f, true);
        // The state factor sets how fast the volume accumulates its steps, so it is the input that
        // the message tests vary.
        character.controller->StateFactor = factor;
        receiver = GameObject::Create("Receiver")->AddComponent<VolumeMessageLog>();
        Ref<SendMessageTrigger> volume = MakeZone<SendMessageTrigger>("Messages", Vector3(0, 0.5f, 0), Vector3(4, 1, 4));
        volume->options = TriggerOptions::ExcludeLayer;
        volume->trackOccupants = true;
        // The messages go to this separate object, while the two named bools are set on the
        // character inside.
        volume->receiver = receiver->gameObject();
        volume->stepBoolName = "VolumeStep";
        volume->finalBoolName = "VolumeFinal";
        return volume;
    }
    Character character;
    Ref<VolumeMessageLog> receiver;
};

}  // namespace

TEST_F(CharacterSettingTriggersTest, TheMessageVolumeSendsItsStepsThenItsFinalMessageOnce) {
    struct Case {
        bool sendFinal;
        std::vector<std::string> expected;
    };
    // Both rows send three messages; the flag decides whether the third is the final message or
    // one more numbered step.
    const Case cases[] = {{true, {"step 0", "step 1", "final"}}, {false, {"step 0", "step 1", "step 2"}}};
    for (const Case& k : cases) {
        Ref<SendMessageTrigger> volume = MakeMessageVolume(1.0f);
        volume->sendFinalMessage = k.sendFinal;
        // Three messages need about three seconds; the remaining two show that a finished volume
        // sends nothing more.
        Step(60 * 5);  // a factor of 1 accumulates one step a second
        EXPECT_EQ(receiver->log, k.expected) << k.sendFinal;
        EXPECT_TRUE(volume->done);
        EXPECT_TRUE(character.controller->GetBool("VolumeStep"));
        EXPECT_EQ(character.controller->GetBool("VolumeFinal"), k.sendFinal);
        // The next round builds at the same place, so an old character left standing there would
        // be counted by the new volume. The step runs before anything new is created.
        for (const Ref<GameObject>& o : {volume->gameObject(), receiver->gameObject(), character.go}) Object::Destroy(o);
        Step();
    }
}

TEST_F(CharacterSettingTriggersTest, TheMessageVolumeGoesStraightToItsFinalMessageAtTheInstantFactorAndIgnoresASlowCharacter) {
    struct Case {
        float factor;
        std::vector<std::string> expected;
    };
    // If 0.7 merely accumulated more slowly, five seconds would give 3.5 and thus several steps.
    // The empty log therefore shows that such a factor is not counted at all.
    const Case cases[] = {{1.25f, {"final"}}, {0.7f, {}}};
    for (const Case& k : cases) {
        Ref<SendMessageTrigger> volume = MakeMessageVolume(k.factor);
        Step(60 * 5);
        EXPECT_EQ(receiver->log, k.expected) << k.factor;
        for (const Ref<GameObject>& o : {volume->gameObject(), receiver->gameObject(), character.go}) Object::Destroy(o);
        Step();
    }
}

TEST_F(CharacterSettingTriggersTest, SettingBoolsOnAnEmptyMessageVolumeReachesNeitherItNorItsParent) {
    Character c = Standing(0.0f, true);
    Ref<SendMessageTrigger> parent = MakeZone<SendMessageTrigger>("Parent", Vector3(0, 0.5f, 0), Vector3(4, 1, 4));
    parent->options = TriggerOptions::ExcludeLayer;
    parent->trackOccupants = true;
    // The child stands 20 units away from the character, so it has no occupant of its own.
    Ref<SendMessageTrigger> child = MakeZone<SendMessageTrigger>("Child", Vector3(20, 0.5f, 0), Vector3(1, 1, 1));
    child->options = TriggerOptions::ExcludeLayer;
    child->transform()->SetParent(parent->transform(), true);
    Step(2);
    // Makes sure the parent does hold the character; with an empty parent the check below would
    // pass without proving anything.
    ASSERT_EQ(parent->OccupantCount(), 1);
    child->SetBoolOnOccupants("VolumeStep");
    EXPECT_FALSE(c.controller->GetBool("VolumeStep")) << "the empty child does not pass it on";
}

TEST_F(CharacterSettingTriggersTest, TheStayZoneAndTheShelterHoldTheCharacterWhileItIsInside) {
    Character c = Standing(0.0f, true);
    // Both volumes span x from -1 to 1 around the character at 0, so they are entered together and
    // left together.
    Ref<CharacterStayFlagTrigger> stay = MakeZone<CharacterStayFlagTrigger>("Stay", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
    stay->options = TriggerOptions::ExcludeLayer;
    // The anchor is a separate object, which lets the test tell it apart from the zone when it
    // reads the stay object.
    stay->anchor = GameObject::Create("Anchor")->transform();
    Ref<WindScaleZoneTrigger> shelter = MakeZone<WindScaleZoneTrigger>("Shelter", Vector3(0, 0.5f, 0), Vector3(2, 1, 4));
    shelter->options = TriggerOptions::ExcludeLayer;
    Step(2);
    EXPECT_TRUE(c.controller->inStayZone);
    EXPECT_TRUE(c.controller->stayObject.SameHandle(stay->anchor->gameObject()));
    EXPECT_TRUE(c.controller->Wind().inWindShelter);
    // One second at 3 units a second carries the character well past the edge at x = 1.
    c.controller->walkVelocity = Vector3(3, 0, 0);
    Step(60);
    EXPECT_FALSE(c.controller->inStayZone);
    EXPECT_FALSE(c.controller->stayObject);
    EXPECT_FALSE(c.controller->Wind().inWindShelter);
}

TEST_F(CharacterSettingTriggersTest, TheVolumesNamesForTheControllerReachItsMechanisms) {
    Character c = Standing(0.0f, true);
    // The target zone: offered and accepted it becomes the current one; set and cleared by name.
    Ref<HeightTargetZoneTrigger> zone = MakeZone<HeightTargetZoneTrigger>("Target", Vector3(30, 0.5f, 0), Vector3(2, 1, 2));
    // The zones in this test stand at x = 30, out of the character's reach, so each effect comes
    // from the call and not from an overlap.
    c.controller->OfferTargetZone(zone, true);
    EXPECT_TRUE(c.controller->get_CurrentLedge().SameHandle(zone));
    // An empty handle clears the current zone; the wind zone below is released in the same way.
    c.controller->set_TargetZone(Ref<HeightTargetZoneTrigger>());
    EXPECT_FALSE(c.controller->get_CurrentLedge());
    c.controller->set_TargetZone(zone);
    EXPECT_TRUE(c.controller->get_CurrentLedge().SameHandle(zone));
    // The pull zone's step: the motor's switch off, no falls while standing, a pull toward x 2.
    Ref<MotorSettingTrigger> pull = MakeZone<MotorSettingTrigger>("Pull", Vector3(30, 0.5f, 0), Vector3(2, 1, 2));
    pull->centerTarget = GameObject::Create("Centre")->transform();
    pull->centerTarget->set_position(Vector3(2, 0, 0));
    // Starts from no offset, so the positive x checked below is due to the pull from 0 toward the
    // target at x = 2.
    c.controller->ClearExternalOffset();
    c.controller->ApplyCenteringZone(pull);
    // The centering step switches off both the motor's ground probe and the controller's fall
    // check; each has to be restored through its own setter, as done below.
    EXPECT_FALSE(c.motor->get_GroundProbeEnabled());
    EXPECT_FALSE(c.controller->fallCheckEnabled);
    EXPECT_GT(c.controller->get_ExternalOffset().x, 0.0f);
    c.motor->set_StateSwitch(true);
    c.controller->set_ActionPermitted(true);
    EXPECT_TRUE(c.motor->get_GroundProbeEnabled());
    EXPECT_TRUE(c.controller->fallCheckEnabled);
    // The wind zone shelters while set.
    Ref<WindScaleZoneTrigger> wind = MakeZone<WindScaleZoneTrigger>("Wind", Vector3(30, 0.5f, 0), Vector3(2, 1, 2));
    c.controller->set_WindScaleZone(wind);
    EXPECT_TRUE(c.controller->Wind().inWindShelter);
    c.controller->set_WindScaleZone(Ref<WindScaleZoneTrigger>());
    EXPECT_FALSE(c.controller->Wind().inWindShelter);
}

TEST_F(CharacterSettingTriggersTest, TheZoneFloatFollowsTheCurveOnlyForCharactersThatTakeIt) {
    for (const bool takes : {true, false}) {
        // The callback sets the flag on the test character as part of its setup, before the zone
        // exists.
        Character c = Standing(0.0f, true, [&](TestCharacter& t) { t.zoneFloatEnabled = takes; });
        // The zone spans x from -1 to 3, so the character at 0 is (0 + 1) / 4 = 0.25 of the way
        // across.
        Ref<AnimatorFloatCurveTrigger> zone = MakeZone<AnimatorFloatCurveTrigger>("Float", Vector3(1, 0.5f, 0), Vector3(4, 1, 4));
        zone->options = TriggerOptions::ExcludeLayer;
        // The line rises from 0 to 2, so 0.25 gives 0.5. The scale of 3 is not multiplied into
        // that value; it reaches the controller as a separate field.
        zone->curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
        zone->scale = 3.0f;
        zone->trackOccupants = true;
        Step(2);
        // The character stands a quarter of the way across: 0.25 of the way to 2.
        EXPECT_NEAR(c.controller->GetFloat(CharacterAnimBase::kZoneFloatParameter), takes ? 0.5f : 0.0f, 0.02f) << takes;
        // A character that does not take the float keeps its own scale of 1 and gets no zone
        // handle either.
        EXPECT_EQ(c.controller->FloatCurveScale, takes ? 3.0f : 1.0f) << takes;
        EXPECT_EQ(c.controller->get_FloatCurveZone().SameHandle(zone), takes) << takes;
        // Switched off with the character inside: the float goes back to 0.
        zone->gameObject()->SetActive(false);
        // No step runs in between, so the reset has to happen during the deactivation itself.
        // Nothing may be left to a later exit, since the character never walks out.
        EXPECT_EQ(c.controller->GetFloat(CharacterAnimBase::kZoneFloatParameter), 0.0f);
        // Both objects go before the next round, which puts a new character and zone in the same
        // place.
        Object::Destroy(zone->gameObject());
        Object::Destroy(c.go);
        Step();
    }
}
