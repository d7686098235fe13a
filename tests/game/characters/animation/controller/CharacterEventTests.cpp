// The character controller's own events and its reactions to the event bus.
#include <gtest/gtest.h>

#include "CharacterTestSupport.h"
#include "game/ai/AIStateEventArgs.h"
#include "game/core/EventManager.h"
#include "game/level/water/TraversalSegment.h"
#include "game/triggers/TraversalEventArgs.h"
#include "support/RootServices.h"

using namespace chartest;

namespace {

// Sends bus events by hand and keeps what the characters announce about their AI state. The record
// grows over the whole test and is never cleared, so a test with several characters has to pick
// its entries by sender and, where earlier ones exist, compare with a count taken before.
class CharacterEventTest : public ControllerTest {
protected:
    // The arguments remain the caller's: the tests pass the address of objects on their own stack,
    // and a null pointer is a valid way to send an event without any.
    static void Dispatch(GameEventId id, const Ref<GameObject>& sender, GameEventArgs* args = nullptr) {
        testsupport::Bus()->Dispatch(id, sender, args);
    }
    // Records bus event 40 from now on (the fixture outlives the bus).
    void ListenToAIState() {
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                             const auto* a = dynamic_cast<AIStateEventArgs*>(args);
                                             // Arguments that are missing or of another type are
                                             // recorded as -1, apart from the states 0 and 1 the
                                             // tests look for.
                                             aiEvents.push_back({sender, a ? a->get_Value() : -1});
                                         }),
                                         GameEventId::AIStateChanged);
    }
    // Keeps the order of arrival, so the last value is the latest announcement of that sender.
    std::vector<int> AIValuesFrom(const Ref<GameObject>& sender) const {
        std::vector<int> values;
        for (const auto& e : aiEvents)
            if (e.sender.SameHandle(sender)) values.push_back(e.value);
        return values;
    }
    struct AIEvent {
        Ref<GameObject> sender;
        int value;
    };
    std::vector<AIEvent> aiEvents;
    // The object a listener destroys in the middle of a dispatch. While it is empty the listener
    // does nothing, so characters can be set up undisturbed.
    Ref<GameObject> doomed;
};

}  // namespace

TEST_F(CharacterEventTest, AnEventIsRaisedOnlyToSubscribersAndMakesItsArgumentsOnlyThen) {
    Character c = Standing();
    int made = 0;
    // Passed as a factory rather than as finished arguments, so that the counter shows whether and
    // how often they were built: not at all without a subscriber, once with one.
    const auto make = [&] {
        ++made;
        return BehaviorEventArgs(c.go, true);
    };
    RaiseCharacterEvent(c.controller->ActionChanged, c.controller.get(), make);
    EXPECT_EQ(made, 0);

    std::vector<bool> heard;
    c.controller->ActionChanged += [&](CharacterAnimBase* sender, BehaviorEventArgs* args) {
        EXPECT_EQ(sender, c.controller.get());
        heard.push_back(args->Active);
    };
    RaiseCharacterEvent(c.controller->ActionChanged, c.controller.get(), make);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(CharacterEventTest, HoldingChangesForgetTheHeldObjectBeforeTheyAreRaised) {
    Character c = Standing();
    struct Heard {
        bool flag, active;
    };
    std::vector<Heard> heard;
    c.controller->HoldingChanged += [&](CharacterAnimBase*, BehaviorFlagEventArgs* args) {
        // Checked inside the handler because the order is the point: the crate set below must be
        // forgotten by the time subscribers run, not merely once SetHoldingObject has returned.
        EXPECT_FALSE(args->Target.IsSet());
        heard.push_back({args->Flag, args->Active});
    };
    c.controller->set_HeldObject(GameObject::Create("Crate"));
    c.controller->SetHoldingObject(true);
    c.controller->SetHoldingObject(false);
    // Stops the test here if the count is off, since the lines below index both entries.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].flag && heard[0].active);
    EXPECT_FALSE(heard[1].flag || heard[1].active);
    EXPECT_FALSE(c.controller->get_HeldObject().IsSet());
    EXPECT_FALSE(c.controller->get_IsHoldingObject());
}

TEST_F(CharacterEventTest, ActionsRaiseTheActionEventUnlessTheWindHoldsThemInAStayZone) {
    struct Case {
        bool wind, stayZone;
        std::vector<bool> events;
        bool altAction;
    };
    float x = -6.0f;
    // Without wind, the start and the end of an action both raise the event, in a stay zone or
    // not. Wind alone silences the end. Wind together with a stay zone silences both and raises
    // the alternative parameter in place of the usual one.
    for (const Case& k : {Case{false, false, {true, false}, false}, Case{true, false, {true}, false},
                          Case{true, true, {}, true}, Case{false, true, {true, false}, false}}) {
        Character c = Standing(x += 3.0f);
        c.controller->Wind().windEnabled = k.wind;
        c.controller->inStayZone = k.stayZone;
        std::vector<bool> events;
        c.controller->ActionChanged += [&](CharacterAnimBase*, BehaviorEventArgs* args) { events.push_back(args->Active); };
        c.controller->SetAction(true);
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kActionParameter), !k.altAction);
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kAltActionParameter), k.altAction);
        // Ending the action clears both parameters, whichever of them the start had raised.
        c.controller->SetAction(false);
        EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kActionParameter));
        EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kAltActionParameter));
        EXPECT_EQ(events, k.events) << k.wind << k.stayZone;
    }
}

TEST_F(CharacterEventTest, DetachingFromAPlatformAnnouncesItWithoutASenderAndRestoresTheParent) {
    Character c = Standing();
    Ref<GameObject> platform = GameObject::Create("Platform");
    // The platform is entered by hand in two halves, the controller's reference here and the
    // motor's parent below. Detaching has to undo both, which the last two checks confirm.
    c.controller->Ground().CurrentPlatform = platform->AddComponent<AutoparentCharacter>();
    c.motor->AttachToParent(platform->transform());
    ASSERT_TRUE(c.motor->get_IsParented());
    int heard = 0;
    c.controller->PlatformChanged += [&](AutoparentCharacter* sender, AutoparentEventArgs* args) {
        ++heard;
        // The sender is null for this event, so a subscriber must find the character through
        // Occupant and must not dereference the sender.
        EXPECT_EQ(sender, nullptr);
        EXPECT_TRUE(args->Occupant == c.go->transform());
        EXPECT_EQ(args->Attached, 0);
    };
    c.controller->DetachFromPlatform();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(c.controller->get_CurrentPlatform().IsSet());
    EXPECT_FALSE(c.motor->get_IsParented());
}

TEST_F(CharacterEventTest, AHandlerMayDestroyTheCharacterItHears) {
    Character c = Standing();
    Ref<GameObject> platform = GameObject::Create("Platform");
    c.controller->Ground().CurrentPlatform = platform->AddComponent<AutoparentCharacter>();
    // The character disappears while DetachFromPlatform is still running, so whatever that call
    // does after raising the event has to cope with a destroyed object.
    c.controller->PlatformChanged += [&](AutoparentCharacter*, AutoparentEventArgs*) { Object::DestroyImmediate(c.go); };
    c.controller->DetachFromPlatform();
    EXPECT_FALSE(c.go);

    // Wind is off because the end of an action raises no event under wind; the handler would then
    // not run and the character would survive.
    Character d = Standing(3.0f, true, [](TestCharacter& t) { t.Wind().windEnabled = false; });
    d.controller->ActionChanged += [&](CharacterAnimBase*, BehaviorEventArgs*) { Object::DestroyImmediate(d.go); };
    d.controller->SetAction(false);
    EXPECT_FALSE(d.go);
    // One more frame has to pass with both characters gone, so that anything still scheduled for
    // them would show up.
    Step();
}

TEST_F(CharacterEventTest, LowEnduranceSendsOnlyASwimmingCharacterDown) {
    for (bool overridden : {false, true}) {
        Character c = Standing(overridden ? 3.0f : 0.0f);
        // The motor override is what makes a character count as swimming here. The event names no
        // sender, so the override alone decides who reacts.
        c.controller->set_IsMotorOverridden(overridden);
        Dispatch(GameEventId::EnduranceLow, Ref<GameObject>());
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kDiveParameter), overridden);
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kSinkParameter), overridden);
    }
}

TEST_F(CharacterEventTest, OnlyTheCharacterThatEntersASegmentTakesItsTraversalEvents) {
    Character c = Standing(0.0f, true, [](TestCharacter& t) { t.Traversal().traversalEnabled = true; });
    Character other = Standing(3.0f);
    Ref<TraversalSegment> segment = GameObject::Create("Segment")->AddComponent<TraversalSegment>();
    TraversalEventArgs onSegment(segment);
    // The same segment reached through its game object instead of its component; both forms must
    // lead to it.
    TraversalEventArgs onHolder(segment->gameObject());
    GameEventArgs plain;

    struct Case {
        Ref<GameObject> sender;
        GameEventArgs* args;
        bool enters;
    };
    // The refused cases are, in order, another character as sender, no sender, arguments without a
    // segment, and no arguments. The last two differ only in how they name the segment.
    for (const Case& k : {Case{other.go, &onSegment, false}, Case{Ref<GameObject>(), &onSegment, false},
                          Case{c.go, &plain, false}, Case{c.go, nullptr, false}, Case{c.go, &onSegment, true},
                          Case{c.go, &onHolder, true}}) {
        c.controller->traversalCalls.clear();
        Dispatch(GameEventId::PlatformEntered, k.sender, k.args);
        EXPECT_EQ(c.controller->traversalCalls.size(), k.enters ? 1u : 0u);
        EXPECT_EQ(c.controller->get_CurrentTraversal() == segment, k.enters);
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kTraversalParameter), k.enters);
        // The load is 1 while the character is on the segment. The other character hears the same
        // event and must not add to it.
        EXPECT_FLOAT_EQ(segment->get_Load(), k.enters ? 1.0f : 0.0f);
        // Leaving brings the load back to 0, so that the next case starts from an unused segment.
        if (k.enters) Dispatch(GameEventId::PlatformExited, c.go, k.args);
        EXPECT_FALSE(c.controller->HasCurrentTraversal());
        EXPECT_FLOAT_EQ(segment->get_Load(), 0.0f);
    }
    // A character that does not use segments hears them and changes nothing.
    other.controller->traversalCalls.clear();
    Dispatch(GameEventId::PlatformEntered, other.go, &onSegment);
    // The hook is called although the segment is not taken: the refusal happens inside the
    // handling, not by ignoring the event.
    EXPECT_EQ(other.controller->traversalCalls, std::vector<std::string>{"enter"});
    EXPECT_FALSE(other.controller->HasCurrentTraversal());
    EXPECT_FLOAT_EQ(segment->get_Load(), 0.0f);
}

TEST_F(CharacterEventTest, ThePulseRisesAfterItsDelayHoldsAndThenTellsTheAI) {
    Character c = Standing();
    // Listening starts after the character has announced its initial state. That announcement also
    // carries 0 and would otherwise be confused with the one the pulse sends at its end.
    ListenToAIState();
    c.controller->StartPulse();
    // The checks bracket each change by 0.1 s: the pulse rises between 1.9 s and 2.1 s and falls
    // between 3.9 s and 4.1 s, which fits a delay of 2 s followed by a hold of 2 s.
    Step(114);  // 1.9 s
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kPulseParameter));
    Step(12);  // 2.1 s
    EXPECT_TRUE(c.controller->GetBool(CharacterAnimBase::kPulseParameter));
    Step(108);  // 3.9 s
    EXPECT_TRUE(c.controller->GetBool(CharacterAnimBase::kPulseParameter));
    EXPECT_TRUE(AIValuesFrom(c.go).empty());
    Step(12);  // 4.1 s
    EXPECT_FALSE(c.controller->GetBool(CharacterAnimBase::kPulseParameter));
    EXPECT_FALSE(c.controller->IsPulseRunning());
    EXPECT_EQ(AIValuesFrom(c.go), std::vector<int>{0});
}

TEST_F(CharacterEventTest, OnlyASwimmingCharacterRaisesItsAIStateFlagAndOnlyOnce) {
    struct Case {
        bool swim, overridden;
        int events;
    };
    ListenToAIState();
    float x = -6.0f;
    for (const Case& k : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        Character c = Standing(x += 3.0f, true, [&](TestCharacter& t) { t.Water().swimEnabled = k.swim; });
        c.controller->set_IsMotorOverridden(k.overridden);
        // Listening began before this character was made, so its start-up announcement may already
        // be on record. Counting from here leaves just what the two calls below add.
        const size_t before = AIValuesFrom(c.go).size();
        c.controller->RaiseAIStateFlag();
        // The second call finds the flag already raised and must stay silent; one event is
        // expected, not two.
        c.controller->RaiseAIStateFlag();
        const std::vector<int> values = AIValuesFrom(c.go);
        EXPECT_EQ(values.size() - before, size_t(k.events));
        if (k.events == 1) {
            // Looked at only when an event was due: in the other cases the last value may be the 0
            // from start-up.
            EXPECT_EQ(values.back(), 1);
        }
        EXPECT_EQ(c.controller->get_AIStateFlag(), k.events == 1);
        EXPECT_EQ(c.controller->GetBool(CharacterAnimBase::kAIStateParameter), k.events == 1);
    }
}

TEST_F(CharacterEventTest, ADestroyedCharacterHearsNoMoreBusEvents) {
    // A listener ahead of the characters destroys one in the middle of a dispatch.
    testsupport::Bus()->AddGlobalListener(GameEventHandler([this](GameEventId id, Ref<GameObject>, GameEventArgs*) {
                                               if (id == GameEventId::PlatformEntered && doomed)
                                                   Object::DestroyImmediate(doomed);
                                           }),
                                           EventManager::kGlobalListenerMode);
    const auto traversing = [](TestCharacter& t) { t.Traversal().traversalEnabled = true; };
    Character now = Standing(0.0f, true, traversing);
    Character later = Standing(3.0f, true, traversing);
    Ref<TraversalSegment> segment = GameObject::Create("Segment")->AddComponent<TraversalSegment>();
    TraversalEventArgs args(segment);
    // Set only now, after both characters stand, to arm the listener for the next dispatch.
    doomed = now.go;
    // The listener comes first in the dispatch, so the character dies before its own turn although
    // it is the sender and would have entered the segment.
    Dispatch(GameEventId::PlatformEntered, now.go, &args);
    EXPECT_FALSE(now.go);

    Object::Destroy(later.go);
    // Destroy takes effect at the end of a frame, so the character is still there until this step
    // has run.
    Step();
    // The listener is harmless in this round, since doomed refers to a destroyed object and tests
    // false. PlatformEntered is the telling id: a character still listening would see itself as
    // the sender and load the segment.
    for (GameEventId id : {GameEventId::EnduranceLow, GameEventId::PlatformEntered, GameEventId::TriggerSender})
        Dispatch(id, later.go, &args);
    EXPECT_FALSE(later.go);
    // Covers both characters: neither the one destroyed during a dispatch nor the one destroyed
    // before it has touched the segment.
    EXPECT_FLOAT_EQ(segment->get_Load(), 0.0f);
}
