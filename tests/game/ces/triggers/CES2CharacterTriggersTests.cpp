/*
 * Checks the triggers that listen to events of a girl and a fox: how many handlers they register,
 * which character they attach to and which event completes them. A table gives each trigger's
 * fields together with one function that raises its event and one that counts its listeners, and a
 * shared routine runs every row. The remaining tests build their own scene and look at cases that
 * must stay silent. Characters have to be placed before the trigger is loaded, because a trigger
 * looks for its target at Init and does not search again until the next one.
 */
#include "game/ces/triggers/CES2CharacterTriggers.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/core/EventManager.h"

namespace cestest {
namespace {

class CharacterNodeTriggerTest : public CharacterSceneTest {};

// The fixture already brings in the test base class, so only the parameter interface is added
// here.
class CharacterTriggerRegistrations : public CharacterNodeTriggerTest, public ::testing::WithParamInterface<OwnerRow> {};

TEST_P(CharacterTriggerRegistrations, OneRegistrationThroughResumesTeardownAndRestore) {
    // Passes the fixture itself, because the functions in a row take the scene as an argument to
    // find their characters.
    ExpectOneRegistration(*this, GetParam());
}


// A row holds the test name, the trigger type, its fields as JSON members, the character index of
// the node, the function that raises the event and the one that counts listeners. The index
// sometimes names the other character on purpose, to show that the type ignores it.
const OwnerRow kCharacterRows[] = {
    {"AnimationEvent", 1, R"("eventName": "Step")", kGirlNode,
     [](CharacterSceneTest& t) { t.OfGirl<BasicAnimation>()->RaiseEvent("Step"); },
     [](CharacterSceneTest& t) { return t.OfGirl<BasicAnimation>()->AnimationEvent.Count(); }},
    // The fox's index: the girl's controller all the same.
    {"GirlTargetPassedWhateverTheIndex", 6, "", kFoxNode,
     [](CharacterSceneTest& t) {
         // The event is raised by calling it directly, with the controller as sender, so no
         // walking or animation is needed to reach the target.
         const Ref<GirlAnimController> c = t.OfGirl<GirlAnimController>();
         c->TargetReached(c.get(), EventManager::get_EmptyArgs());
     },
     [](CharacterSceneTest& t) { return t.OfGirl<GirlAnimController>()->TargetReached.Count(); }},
    {"HumanoidAlign", 7, R"("actionKind": 3)", kGirlNode,
     [](CharacterSceneTest& t) {
         const Ref<HumanoidAnimController> c = t.OfGirl<HumanoidAnimController>();
         // The 3 matches actionKind in the fields.
         HumanoidActionEventArgs args(3, {});
         c->AlignChanged(c.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<HumanoidAnimController>()->AlignChanged.Count(); }},
    {"HumanoidActionSecondEvent", 7, R"("actionKind": 1, "useSecondEvent": true)", kGirlNode,
     [](CharacterSceneTest& t) {
         // Same trigger type as the row above, but useSecondEvent moves the registration from
         // AlignChanged to ActionChanged, so that is the event raised and counted.
         const Ref<HumanoidAnimController> c = t.OfGirl<HumanoidAnimController>();
         HumanoidActionEventArgs args(1, {});
         c->ActionChanged(c.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<HumanoidAnimController>()->ActionChanged.Count(); }},
    {"CharacterAnimEvent", 8, R"("eventCode": 1)", kFoxNode,
     [](CharacterSceneTest& t) {
         // For type 8, code 1 selects OfferedActionChanged. Codes belong to the trigger type: in
         // type 27 below the same 1 selects WaterChanged.
         const Ref<CharacterAnimBase> c = t.OfFox<CharacterAnimBase>();
         BehaviorEventArgs args({}, true);
         c->OfferedActionChanged(c.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfFox<CharacterAnimBase>()->OfferedActionChanged.Count(); }},
    {"CharacterObjectEvent", 9, R"("eventCode": 4)", kFoxNode,
     [](CharacterSceneTest& t) {
         const Ref<CharacterAnimBase> c = t.OfFox<CharacterAnimBase>();
         // The 4 repeats the eventCode of the fields, while the event itself is LedgeEvent.
         LedgeEventArgs args({}, 4, false);
         c->LedgeEvent(c.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfFox<CharacterAnimBase>()->LedgeEvent.Count(); }},
    // The girl's index: the fox's controller all the same.
    {"FoxEventWhateverTheIndex", 10, R"("eventCode": 1)", kGirlNode,
     [](CharacterSceneTest& t) { t.OfFox<FoxAnimController>()->RaiseFoxEvent(1, {}); },
     [](CharacterSceneTest& t) { return t.OfFox<FoxAnimController>()->FoxEvent.Count(); }},
    {"AISignal", 21, "", kFoxNode, [](CharacterSceneTest& t) { t.OfFox<BaseAI>()->Signal(2); },
     [](CharacterSceneTest& t) { return t.OfFox<BaseAI>()->AIEvent.Count(); }},
    {"WindGrabLettingGo", 22, R"("onHoldingEvent": true, "eventCode": 0)", kGirlNode,
     [](CharacterSceneTest& t) { t.OfGirl<CharacterAnimBase>()->SetHoldingObject(false); },
     [](CharacterSceneTest& t) {
         // This trigger listens to three events at once, so their counts are added up and the row
         // ends with 3. Counting only the event that is raised would miss a handler left on the
         // other two.
         const Ref<CharacterAnimBase> c = t.OfGirl<CharacterAnimBase>();
         return c->HoldingChanged.Count() + c->WindBraceChanged.Count() + t.OfGirl<WindGrabBehavior>()->Grabbed.Count();
     },
     "", nullptr, 3},
    {"CharacterStateEvent", 27, R"("eventCode": 1)", kFoxNode,
     [](CharacterSceneTest& t) {
         const Ref<CharacterAnimBase> c = t.OfFox<CharacterAnimBase>();
         WaterEventArgs args(true);
         c->WaterChanged(c.get(), &args);
     },
     [](CharacterSceneTest& t) { return t.OfFox<CharacterAnimBase>()->WaterChanged.Count(); }},
    {"AnimatorState", 30, R"("stateName": "Jump", "changeKind": 1)", kGirlNode,
     [](CharacterSceneTest& t) {
         BasicAnimation& a = *t.OfGirl<BasicAnimation>();
         // States are compared as hashes. Jump stands first as the state concerned, and the
         // closing 1 matches changeKind in the fields.
         AnimStateChangeEventArgs args{Animator::StringToHash("Jump"), Animator::StringToHash("Locomotion"), 1};
         a.StateChanged(&a, &args);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<BasicAnimation>()->StateChanged.Count(); }},
    {"AIStateChanged", 33, R"("stateId": 5, "entering": true)", kGirlNode,
     [](CharacterSceneTest& t) {
         const Ref<BaseAI> ai = t.OfGirl<BaseAI>();
         // Goes to state 0 first, so that the step to 5 is a real change even if the AI was in 5
         // already.
         ai->ChangeState(0);
         ai->ChangeState(5);
     },
     [](CharacterSceneTest& t) { return t.OfGirl<BaseAI>()->StateChanged.Count(); }},
};

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Classes, CharacterTriggerRegistrations, ::testing::ValuesIn(kCharacterRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The girl's animator really changes state: only a trigger that names the state hears it.
TEST_F(CharacterNodeTriggerTest, AnAnimatorStateNameNoStateHasNeverFires) {
    PlaceCharacters(true, false);
    // One trigger names a real state; the other four name a missing one, once for each changeKind
    // from 0 to 3, so that no kind treats an unknown name as a match.
    LoadGraph(R"("triggers": [
        {"Id": 1, "Name": "jump", "TriggerType": 30, "CharacterId": 1, "Component": {"fields": {"stateName": "Jump", "changeKind": 1}}},
        {"Id": 2, "Name": "none0", "TriggerType": 30, "CharacterId": 1, "Component": {"fields": {"stateName": "NoSuchState", "changeKind": 0}}},
        {"Id": 3, "Name": "none1", "TriggerType": 30, "CharacterId": 1, "Component": {"fields": {"stateName": "NoSuchState", "changeKind": 1}}},
        {"Id": 4, "Name": "none2", "TriggerType": 30, "CharacterId": 1, "Component": {"fields": {"stateName": "NoSuchState", "changeKind": 2}}},
        {"Id": 5, "Name": "none3", "TriggerType": 30, "CharacterId": 1, "Component": {"fields": {"stateName": "NoSuchState", "changeKind": 3}}}])");
    const Ref<BasicAnimation> girlAnimation = OfGirl<BasicAnimation>();
    int changes = 0;
    // Counts the changes independently of the triggers. Without it, the four negative checks would
    // also hold if the animator had never moved.
    girlAnimation->StateChanged += AnimStateChangeHandler([&](BasicAnimation*, AnimStateChangeEventArgs*) { ++changes; });
    girlAnimation->SetTrigger("Jump");
    Step(20);
    EXPECT_GT(changes, 0) << "the animator changed state";
    const auto& triggers = system->GetTriggers();
    EXPECT_TRUE(triggers[0]->Completed) << "the jump became current";
    // Starts at 1 because entry 0 is the Jump trigger, which has to complete.
    for (size_t i = 1; i < triggers.size(); ++i) EXPECT_FALSE(triggers[i]->Completed) << triggers[i]->Name;
}

// The girl's AI and the fox's both change to state 4 and back; only the node's AI counts,
// entering or leaving as asked.
TEST_F(CharacterNodeTriggerTest, AnotherAIsStateChangeDoesNotFire) {
    PlaceCharacters();
    const Ref<BaseAI> girlAI = OfGirl<BaseAI>();
    const Ref<BaseAI> foxAI = OfFox<BaseAI>();
    // With entering true, the girl's step into 4 completes the trigger and it stays completed when
    // she leaves. With entering false, the step into 4 leaves it open and the step back to 0
    // completes it. That is why the middle check compares Completed with entering itself.
    for (bool entering : {true, false}) {
        CES2Trigger* trigger =
            LoadTrigger(33, std::string(R"("stateId": 4, "entering": )") + (entering ? "true" : "false"), kGirlNode);
        // The fox goes in and out before the girl moves, so both directions are tried while the
        // trigger is still open.
        foxAI->ChangeState(4);
        foxAI->ChangeState(0);
        EXPECT_FALSE(trigger->Completed) << "the fox's AI, entering " << entering;
        girlAI->ChangeState(4);
        EXPECT_EQ(trigger->Completed, entering) << "the girl's AI entered 4";
        girlAI->ChangeState(0);
        EXPECT_TRUE(trigger->Completed) << "and left it, entering " << entering;
        // Completed does not reset by itself here, so each pass needs a newly loaded trigger.
        UnloadGraph();
    }
}

TEST_F(CharacterNodeTriggerTest, ControllerEventWithIndexZeroHearsNeitherCharacter) {
    PlaceCharacters();
    // Counts taken before the load serve as the baseline, since other listeners may already be
    // registered on these events.
    const size_t girlBefore = OfGirl<CharacterAnimBase>()->OfferedActionChanged.Count();
    const size_t foxBefore = OfFox<CharacterAnimBase>()->OfferedActionChanged.Count();
    // No character index is passed, and this type needs one to choose its controller, so it
    // attaches to neither character.
    CES2Trigger* trigger = LoadTrigger(8, R"("eventCode": 1)");
    EXPECT_EQ(OfGirl<CharacterAnimBase>()->OfferedActionChanged.Count(), girlBefore);
    EXPECT_EQ(OfFox<CharacterAnimBase>()->OfferedActionChanged.Count(), foxBefore);
    EXPECT_FALSE(trigger->Completed);
}

// A missing target leaves a trigger deaf, and its character coming later changes nothing until
// the next Init.
TEST_F(CharacterNodeTriggerTest, WithoutTheFoxItsTriggersHearNothing) {
    PlaceCharacters(true, false);
    CES2Trigger* trigger = LoadTrigger(10, R"("eventCode": 1)");
    // Fired is already true although Completed is false, so the two flags must not be read as one.
    EXPECT_TRUE(trigger->get_Fired());
    // Removes the girl, then places only the fox, so the target now exists but the trigger has not
    // looked for it again.
    characters.Discard();
    PlaceCharacters(false, true);
    OfFox<FoxAnimController>()->RaiseFoxEvent(1, {});
    EXPECT_FALSE(trigger->Completed) << "subscribed to nothing at Init";
    // Resuming runs Init once more, and this time the fox is found. The same event that was
    // ignored above now completes the trigger.
    PauseAndResume();
    OfFox<FoxAnimController>()->RaiseFoxEvent(1, {});
    EXPECT_TRUE(trigger->Completed) << "found at the next Init";
}

}  // namespace
}  // namespace cestest
