/*
 * Loads small event graphs with one or two effect nodes beside a fixed level and checks what those
 * nodes do to transforms, parents, active flags and scales. The fixture splices node fields into
 * the graph's JSON, and the effect then runs as the graph loads or waits for trigger 1, which the
 * tests fire with the go event. The checks read the level's objects back by name and use the
 * effect's Completed flag to tell a finished run from one still going or one that had nothing to
 * act on. The fixture also collects the senders of one bus event, so that hiding an object can be
 * told from hiding and announcing it. Tables of cases cover the variants that differ just in their
 * fields.
 */
#include "game/ces/effects/CES2PlacementEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/characters/AttachmentSlots.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// Game event that the graphs' go trigger (type 36) waits for.
constexpr int kGo = 90;

// Objects beside the graph: a target under a parent, a destination turned 45 degrees, a fading
// ghost (hidden and shown), a plain lamp, a lamp in a part of the level that is switched off,
// a carrier with two slots and an item on a shelf, and a 1 x 1 box.
const char* const kLevel = R"(,
    {"id": 10, "name": "Target", "parent": 12},
    {"id": 11, "name": "Destination", "transform": {"position": [3, 2, 0], "rotation": [0, 0, 45]}},
    {"id": 12, "name": "Parent", "transform": {"position": [1, 1, 0]}},
    {"id": 13, "name": "Other Parent", "transform": {"position": [-4, 0, 0]}},
    {"id": 30, "name": "Hidden Ghost", "active": false, "components": [{"type": "MeshRenderer"},
        {"type": "TimedAlphaMorpher", "fields": {"Duration": 0.5, "AlphaCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]},
    {"id": 31, "name": "Shown Ghost", "components": [{"type": "MeshRenderer"},
        {"type": "TimedAlphaMorpher", "fields": {"Duration": 0.5, "Value": 1, "AlphaCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]},
    {"id": 32, "name": "Lamp"},
    {"id": 33, "name": "Switched Off", "active": false},
    {"id": 34, "name": "Far Lamp", "parent": 33},
    {"id": 20, "name": "Carrier", "transform": {"position": [-2, 3, 0]}, "components": [{"type": "AttachmentSlots", "fields": {"Slots": [{"ref": 21}]}}]},
    {"id": 21, "name": "Hand", "parent": 20, "transform": {"position": [0.5, 0, 0]}},
    {"id": 22, "name": "Shelf", "transform": {"position": [6, 0, 0]}},
    {"id": 23, "name": "Item", "parent": 22, "components": [{"type": "SlotAttachment"}]},
    {"id": 24, "name": "Far Carrier", "parent": 33, "components": [{"type": "AttachmentSlots", "fields": {"Slots": [{"ref": 24}]}}]},
    {"id": 40, "name": "Box", "components": [{"type": "BoxCollider"}]})";

// Goes through the scene search and dereferences the result, so the name must belong to an object
// that search can find. For inactive objects use Object, which reads the loaded file's entries.
Ref<Transform> Named(const char* name) { return GameObject::Find(name)->transform(); }
// Finds inactive objects too, through the loaded file.
Ref<GameObject> Object(const BuiltContent& built, const char* name) {
    // The entry's reference is tested before its name is read, which skips objects that are gone.
    // The first match wins, and an unknown name gives an empty reference.
    for (const BuiltContent::Entry& entry : built.objects)
        if (entry.object && entry.object->name() == name) return entry.object;
    return {};
}

class PlacementEffectTest : public CharacterSceneTest {
protected:
    // The base set-up comes first, and the listener is added before any graph is loaded, so an
    // announcement made during loading is recorded too. HideCases depends on this, because its
    // effect hides the object within LoadEffect.
    void SetUp() override {
        CharacterSceneTest::SetUp();
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs*) {
                                             hidden.push_back(sender);
                                         }),
                                         GameEventId::TriggerSender);
    }
    // One effect node of the type; `node` adds node fields, `more` more node lists.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& more = "") {
        // Both splices go in as raw JSON: `node` lands right behind the type number and `more`
        // behind the closed effects list, so a non-empty one must begin with a comma. kLevel
        // begins with one for the same reason.
        LoadGraph(R"("effects": [{"Id": 2, "Name": "e", "EffectType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]" + more,
                  kLevel);
        return FirstEffect();
    }
    // The same, run when the go event arrives (its value inputs are registered by then).
    CES2Effect* LoadOnGo(int type, const std::string& fields, const std::string& node = "", const std::string& more = "") {
        // InputIds ties the effect to trigger 1, whose eventId 90 must stay equal to kGo. `more`
        // is placed behind the triggers list, so it must not bring a second "triggers" entry.
        return LoadEffect(type, fields, std::string(R"(, "InputIds": [1])") + node,
                          R"(, "triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}])" + more);
    }
    // Two updates follow the event before a test looks at the result, so callers need no Step of
    // their own.
    void Go() {
        Dispatch(kGo);
        Step(2);
    }
    Ref<GameObject> Find(const char* name) const { return Object(built, name); }

    // Senders in the order they were announced, duplicates kept, so the size is the number of
    // announcements. GoogleTest builds a new fixture for each test, hence it starts empty.
    std::vector<Ref<GameObject>> hidden;
};

// The tolerance holds for each axis by itself, not for the distance between the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---- 16 ----

struct PlaceCase {
    // Also becomes the test's name, with its spaces replaced, so it must be unique within the
    // table.
    const char* name;
    const char* fields;
    // Extra node JSON with its leading comma, or empty when no value input is linked.
    const char* node;
    // Both expectations are world values, also for the case that writes a local position.
    Vector3 position;
    float angleZ;
};

class PlaceCases : public PlacementEffectTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceCases, PlacesAndTurnsTheTarget) {
    const PlaceCase& c = GetParam();
    // The value node with its 30 is in the graph for all cases, but it has an effect just where
    // the case's node links to it by id 9.
    CES2Effect* e = LoadOnGo(16, c.fields, c.node, R"(, "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": 30}])");
    Go();
    ASSERT_TRUE(e->Completed);
    ExpectNear(Named("Target")->position(), c.position, c.name);
    EXPECT_NEAR(Named("Target")->eulerAngles().z, c.angleZ, 1e-2f) << c.name;
}

// Worked numbers: Target hangs under a parent at (1, 1, 0), so the destination's (3, 2, 0) written
// as a local position ends at (4, 3, 0) in the world. In the angle case the linked 30 is added to
// the authored 10, which gives 40. The last case links 30 to PositionX, yet x stays 3 because the
// destination decides.
INSTANTIATE_TEST_SUITE_P(
    Place, PlaceCases,
    ::testing::Values(
        PlaceCase{"destination", R"("target": {"ref": 10}, "destination": {"ref": 11})", "", {3, 2, 0}, 0.0f},
        PlaceCase{"destination and rotate", R"("target": {"ref": 10}, "destination": {"ref": 11}, "rotate": true)", "", {3, 2, 0}, 45.0f},
        // The destination's world position becomes the local one; the rotation stays a world one.
        PlaceCase{"local", R"("target": {"ref": 10}, "destination": {"ref": 11}, "rotate": true, "local": true)", "", {4, 3, 0}, 45.0f},
        // The angle input adds to the authored angle.
        PlaceCase{"position and angle input",
                  R"("target": {"ref": 10}, "rotate": true, "position": [1, 2, 0], "eulerAngles": [0, 0, 10])",
                  R"(, "ValueLinks": [{"ParameterName": "AngleZ", "ValueNodeId": 9, "Operation": 2}])", {1, 2, 0}, 40.0f},
        // With a destination the position inputs do not steer.
        PlaceCase{"inputs ignored with a destination", R"("target": {"ref": 10}, "destination": {"ref": 11})",
                  R"(, "ValueLinks": [{"ParameterName": "PositionX", "ValueNodeId": 9, "Operation": 0}])", {3, 2, 0}, 0.0f}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in parameter names, so the spaces
        // have to go.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PlacementEffectTest, PlacingTheGirlSettlesHerMotion) {
    PlaceCharacters();
    // No target field is given: the node's character setting picks the girl as the one to place.
    CES2Effect* e = LoadOnGo(16, R"("position": [2, 3, 0])", kGirlNode);
    const Ref<CharacterAnimBase> controller = OfGirl<CharacterAnimBase>();
    ASSERT_TRUE(controller);
    // Both speeds start away from zero, as otherwise the zero checks below would pass without any
    // reset.
    controller->SetVerticalSpeed(-4.0f);
    controller->SetHorizontalSpeed(2.5f);
    // Run in the middle of her frame, as an update of the graph does, and read at once.
    Comp<CES2PlaceCharacterEffect>(e)->Execute();
    EXPECT_TRUE(e->Completed);
    ExpectNear(girl->transform()->position(), {2, 3, 0}, "placed");
    EXPECT_EQ(controller->verticalSpeed, 0.0f);
    EXPECT_EQ(controller->horizontalSpeed, 0.0f);
    // The cached height has to equal the new y of 3 straight after Execute, with no update in
    // between to refresh it.
    EXPECT_FLOAT_EQ(controller->get_CachedHeightY2(), 3.0f);
}

TEST_F(PlacementEffectTest, PlaceWithoutTargetDoesNothing) {
    // The second argument leaves the fox out, so the node aimed at him has nobody to place and
    // must stay uncompleted rather than fail.
    PlaceCharacters(true, false);
    CES2Effect* e = LoadEffect(16, R"("position": [2, 3, 0])", kFoxNode);
    Step(3);
    EXPECT_FALSE(e->Completed);
}

// ---- 32 ----

struct ParentCase {
    const char* name;
    // 3 picks the girl and 4 the fox; 0 and unknown values such as 9 fall back to the serialised
    // parent.
    int kind;
    bool withFox;
    const char* parent;  // nullptr: the scene's top level
};

class ParentCases : public PlacementEffectTest, public ::testing::WithParamInterface<ParentCase> {};

// Target has no offset of its own under the parent at (1, 1, 0), so its world x is 1 before the
// move. Kinds 0 and 9 must keep that value under Other Parent at x -4, which takes a new local
// position.
TEST_P(ParentCases, MovesTheTargetUnderItsParent) {
    const ParentCase& c = GetParam();
    PlaceCharacters(true, c.withFox);
    // The serialised parent 13 is filled in for all kinds, so the character cases also prove that
    // it is passed over. With the fox absent it is no fallback either: the target ends without a
    // parent.
    CES2Effect* e = LoadEffect(32, R"("target": {"ref": 10}, "parent": {"ref": 13}, "parentKind": )" + std::to_string(c.kind));
    ASSERT_TRUE(e->Completed) << c.name;
    const Ref<Transform> parent = Named("Target")->parent();
    if (c.parent) {
        ASSERT_TRUE(parent) << c.name;
        EXPECT_EQ(parent->gameObject()->name(), c.parent) << c.name;
    } else {
        EXPECT_FALSE(parent.IsSet()) << c.name;
    }
    // A character walks off with what it carries; elsewhere the world position stays.
    if (c.kind < 3 || c.kind > 4) EXPECT_NEAR(Named("Target")->position().x, 1.0f, 1e-4f) << "the world position stays";
}

INSTANTIATE_TEST_SUITE_P(Parent, ParentCases,
                         ::testing::Values(ParentCase{"serialised", 0, true, "Other Parent"},
                                           ParentCase{"girl", 3, true, "Girl"}, ParentCase{"fox", 4, true, "Fox"},
                                           // Never resolved before: the target goes to the top level.
                                           ParentCase{"fox absent", 4, false, nullptr},
                                           ParentCase{"unknown kind as serialised", 9, true, "Other Parent"}));

// ---- 33 ----

TEST_F(PlacementEffectTest, AttachThenDetachReturnsTheItemToItsShelf) {
    // The attach node has no input and runs while the graph loads; the detach node waits for
    // trigger 1. That leaves a moment in between to check the item on the hand.
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}],
                 "effects": [{"Id": 2, "Name": "attach", "EffectType": 33, "Component": {"fields": {"holder": {"ref": 20}, "attachment": {"ref": 23}}}},
                             {"Id": 3, "Name": "detach", "EffectType": 33, "InputIds": [1],
                              "Component": {"fields": {"holder": {"ref": 20}, "attachment": {"ref": 23}, "attach": false}}}])",
              kLevel);
    const Ref<Transform> item = Named("Item");
    ASSERT_TRUE(system->GetEffects()[0]->Completed);
    EXPECT_TRUE(item->parent() == Named("Hand"));
    // Carrier at (-2, 3, 0) plus the hand's offset (0.5, 0, 0) gives (-1.5, 3, 0); the item itself
    // adds no offset once it is in the slot.
    ExpectNear(item->position(), {-1.5f, 3, 0}, "on the hand");
    Go();
    EXPECT_TRUE(system->GetEffects()[1]->Completed);
    // The detach node names no shelf: the item goes back to the parent it had before it was
    // attached.
    EXPECT_TRUE(item->parent() == Named("Shelf"));
}

TEST_F(PlacementEffectTest, AttachOutsideTheActivePartOfTheZoneDoesNothing) {
    // Far Carrier's own flag is on, but its parent is switched off, so it is inactive in the
    // hierarchy. That is enough to leave both the effect and the item untouched.
    CES2Effect* e = LoadEffect(33, R"("holder": {"ref": 24}, "attachment": {"ref": 23})");
    Step(3);
    EXPECT_FALSE(e->Completed);
    EXPECT_TRUE(Named("Item")->parent() == Named("Shelf"));
}

// ---- 3 ----

TEST_F(PlacementEffectTest, FadingInShowsTheObjectAtOnceAndCompletesWithTheFade) {
    // There is no input, so the effect has already run when LoadEffect returns and the next checks
    // see the state before any further Step.
    CES2Effect* e = LoadEffect(3, R"("targetObject": {"ref": 30}, "activate": true, "fade": true)");
    const Ref<GameObject> ghost = Find("Hidden Ghost");
    EXPECT_TRUE(ghost->activeSelf()) << "shown at once";
    EXPECT_FALSE(e->Completed) << "the fade runs";
    // 20 updates of 0.02 s make 0.4 s, still inside the 0.5 s fade; the 15 after them bring it to
    // 0.7 s, past its end.
    Step(20, 0.02f);
    EXPECT_FALSE(e->Completed);
    Step(15, 0.02f);
    EXPECT_TRUE(e->Completed);
    EXPECT_FLOAT_EQ(ghost->GetComponent<TimedAlphaMorpher>()->Value, 1.0f);
    // Showing an object sends no announcement; that belongs to hiding alone.
    EXPECT_TRUE(hidden.empty());
}

TEST_F(PlacementEffectTest, FadingOutHidesTheObjectWhenTheFadeEnds) {
    CES2Effect* e = LoadEffect(3, R"("targetObject": {"ref": 31}, "fade": true)");
    const Ref<GameObject> ghost = Find("Shown Ghost");
    // At 0.4 of 0.5 s the object must still be active, because switching it off early would cut
    // the fade short. Hiding, announcement and completion all come with the fade's end.
    Step(20, 0.02f);
    EXPECT_TRUE(ghost->activeSelf()) << "shown while it fades";
    EXPECT_TRUE(hidden.empty());
    EXPECT_FALSE(e->Completed);
    Step(15, 0.02f);
    EXPECT_FALSE(ghost->activeSelf());
    ASSERT_EQ(hidden.size(), 1u) << "event 46 once";
    EXPECT_TRUE(hidden[0] == ghost);
    EXPECT_TRUE(e->Completed);
}

struct HideCase {
    const char* name;
    // Id of the object to hide. The check at the end knows 32 and takes anything else for Far
    // Lamp, so a new id needs a name there as well.
    int object;
    bool fade;
    bool announced;
};

class HideCases : public PlacementEffectTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideCases, HidingAtOnceAnnouncesOnlyWhatTakesPartInItsZone) {
    const HideCase& c = GetParam();
    // "activate" is left out, which makes the effect hide its object.
    CES2Effect* e = LoadEffect(3, R"("targetObject": {"ref": )" + std::to_string(c.object) + R"(}, "fade": )" +
                                      (c.fade ? "true" : "false"));
    EXPECT_TRUE(e->Completed) << c.name;
    EXPECT_EQ(hidden.size(), c.announced ? 1u : 0u) << c.name;
    EXPECT_FALSE(Find(c.object == 32 ? "Lamp" : "Far Lamp")->activeSelf()) << c.name;
}

// Far Lamp hangs under a switched-off parent: its own flag is still cleared, but no event goes
// out. Lamp has no TimedAlphaMorpher, so asking for a fade still hides it within the same run.
INSTANTIATE_TEST_SUITE_P(Hide, HideCases,
                         ::testing::Values(HideCase{"in the zone", 32, false, true}, HideCase{"outside the zone", 34, false, false},
                                           // Without a morpher the fade is skipped.
                                           HideCase{"fade without morpher", 32, true, true}));

TEST_F(PlacementEffectTest, SetActiveHearsItsMorpherOnceAndLetsGoAtTeardown) {
    // The go event is not sent here, so the handler counted below comes from the effect's Init and
    // not from an execution.
    LoadEffect(3, R"("targetObject": {"ref": 31}, "fade": true)", R"(, "InputIds": [1])",
               R"(, "triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}])");
    const Ref<TimedAlphaMorpher> morpher = Find("Shown Ghost")->GetComponent<TimedAlphaMorpher>();
    EXPECT_EQ(morpher->Ended.Count(), 1u);
    // A resume runs the Inits again with no teardown before them. Without a guard the count would
    // grow to 3, and one fade's end would be handled three times.
    PauseAndResume();
    PauseAndResume();
    EXPECT_EQ(morpher->Ended.Count(), 1u) << "one registration through Inits without a teardown";
    system->Teardown();
    EXPECT_EQ(morpher->Ended.Count(), 0u);
    // Beginning again after a teardown must register anew; a guard left set by the first run would
    // keep the count at 0.
    system->Begin();
    EXPECT_EQ(morpher->Ended.Count(), 1u);
}

TEST_F(PlacementEffectTest, SetActiveForAnAbsentCharacterDoesNothing) {
    PlaceCharacters(true, false);
    CES2Effect* e = LoadEffect(3, R"("targetObject": {"ref": 31}, "fade": true)", kFoxNode);
    // 0.8 s is longer than the 0.5 s fade, so a fade started by mistake would have hidden the
    // ghost by now.
    Step(40, 0.02f);
    EXPECT_FALSE(e->Completed);
    EXPECT_TRUE(Find("Shown Ghost")->activeSelf());
}

// ---- 57 ----

TEST_F(PlacementEffectTest, DestroyRemovesTheObjectAndWithoutOneDoesNothing) {
    CES2Effect* e = LoadEffect(57, R"("targetObject": {"ref": 32})");
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(GameObject::Find("Lamp"));
    // The first graph goes before the next is loaded, so FirstEffect can mean just the new node.
    UnloadGraph();
    e = LoadEffect(57, "");
    Step(2);
    EXPECT_FALSE(e->Completed);
}

// ---- 60 ----

struct ScaleCase {
    const char* name;
    Vector3 startScale;
    const char* fields;
    // Which corner stays, as a fraction of the bounds' size from their minimum (0.5: the centre).
    float keepX, keepY;
    // Local scale at the end of the run; the corner check covers the position that goes with it.
    Vector3 endScale;
};

class ScaleCases : public PlacementEffectTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleCases, TheAnchoredCornerOfTheBoundsStays) {
    const ScaleCase& c = GetParam();
    // The run waits for the go event, so that the test can set the start scale and measure the box
    // before anything moves.
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}],
                 "effects": [{"Id": 2, "Name": "scale", "EffectType": 60, "InputIds": [1], "Component": {"fields": {
                     "target": {"ref": 40}, "duration": 1.0, "curve": [[0, 0, 1, 1], [1, 1, 1, 1]], )" +
                  std::string(c.fields) + "}}}]",
              kLevel);
    const Ref<Transform> box = Named("Box");
    // The run measures the box as it is at the graph's start: begin it again at this scale.
    box->set_localScale(c.startScale);
    // Setting the scale alone is not enough, since the measurements from the first start would
    // still hold. The teardown has to come before Begin to have them taken anew.
    system->Teardown();
    system->Begin();
    const Ref<Collider> collider = box->GetComponent<Collider>();
    const Bounds before = collider->bounds();
    // Example: with keepX 1 and keepY 0 this is the right end of the bounds at their lowest y, so
    // the same fractions find the same corner at both sizes.
    const auto corner = [&](const Bounds& b) { return Vector3(b.min().x + b.size().x * c.keepX, b.min().y + b.size().y * c.keepY, 0); };
    const Vector3 kept = corner(before);
    Dispatch(kGo);
    // 70 updates of 0.02 s make 1.4 s, which leaves room beyond the 1 s duration.
    for (int i = 0; i < 70; ++i) Step(1, 0.02f);
    CES2Effect* e = FirstEffect();
    EXPECT_TRUE(e->Completed) << c.name;
    ExpectNear(box->localScale(), c.endScale, c.name);
    ExpectNear(corner(collider->bounds()), kept, c.name, 2e-3f);
    EXPECT_EQ(box->position().z, 0.0f);
}

// Worked numbers: the box is centred on the origin with its lower left corner at (-0.5, -0.5).
// Doubled in place, that corner would go to (-1, -1), so the target has to move by (0.5, 0.5).
// Shrinking from 2 to 1 would pull the corner from -1 to -0.5, so the move is -0.5 on both axes.
INSTANTIATE_TEST_SUITE_P(
    Scale, ScaleCases,
    ::testing::Values(ScaleCase{"lower left", Vector3::one, R"("targetScale": [2, 2, 2], "anchor": 1)", 0, 0, {2, 2, 2}},
                      ScaleCase{"lower right", Vector3::one, R"("targetScale": [2, 2, 2], "anchor": 2)", 1, 0, {2, 2, 2}},
                      ScaleCase{"upper left", Vector3::one, R"("targetScale": [2, 2, 2], "anchor": 3)", 0, 1, {2, 2, 2}},
                      ScaleCase{"upper right", Vector3::one, R"("targetScale": [2, 2, 2], "anchor": 4)", 1, 1, {2, 2, 2}},
                      ScaleCase{"centre", Vector3::one, R"("targetScale": [2, 2, 2], "anchor": 0)", 0.5f, 0.5f, {2, 2, 2}},
                      // Shrinking keeps the corner too (the share of the change is signed).
                      ScaleCase{"shrinking", Vector3(2, 2, 2), R"("targetScale": [1, 1, 1], "anchor": 1)", 0, 0, {1, 1, 1}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PlacementEffectTest, ScaleReversedComesBackToWhereItStarted) {
    CES2Effect* e = LoadEffect(60, R"("target": {"ref": 40}, "duration": 1.0, "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                                      "targetScale": [3, 2, 1], "anchor": 1, "endMode": 2)");
    const Ref<Transform> box = Named("Box");
    const Ref<Collider> collider = box->GetComponent<Collider>();
    // The extremes are gathered over all updates, as a corner that drifts and returns would pass a
    // check made just at the end.
    float lowestLeft = collider->bounds().min().x, highestLeft = lowestLeft;
    // 100 updates of 0.02 s are 2 s: one second out to the target scale and one second back.
    for (int i = 0; i < 100; ++i) {
        Step(1, 0.02f);
        lowestLeft = std::min(lowestLeft, collider->bounds().min().x);
        highestLeft = std::max(highestLeft, collider->bounds().min().x);
    }
    EXPECT_FALSE(e->Completed) << "a reversing run goes on";
    EXPECT_NEAR(lowestLeft, -0.5f, 2e-3f);
    EXPECT_NEAR(highestLeft, -0.5f, 2e-3f) << "the corner stays on the way back too";
    // x covers 2 units of scale in 1 s, on average 0.04 per update, so 0.1 allows for being about
    // two updates off the turning point.
    EXPECT_NEAR(box->localScale().x, 1.0f, 0.1f) << "back near the start after two runs";
}

TEST_F(PlacementEffectTest, ScaleWithEqualXScalesDoesNotMoveTheTarget) {
    // x goes from 1 to 1, so a share of the change taken on x would be 0 / 0. The target must then
    // stay where it is, even though y doubles and an anchor is set.
    CES2Effect* e = LoadEffect(60, R"("target": {"ref": 40}, "duration": 0.5, "curve": [[0, 0, 1, 1], [1, 1, 1, 1]],
                                      "targetScale": [1, 2, 1], "anchor": 1)");
    Step(40, 0.02f);
    EXPECT_TRUE(e->Completed);
    EXPECT_FLOAT_EQ(Named("Box")->localScale().y, 2.0f);
    ExpectNear(Named("Box")->position(), Vector3::zero, "no correction, no NaN");
}

TEST_F(PlacementEffectTest, ScaleWithoutDurationSetsTheScaleAtOnce) {
    // With no duration the effect completes as it loads, and the anchor has no influence: the
    // scale changes about the target's own position.
    CES2Effect* e = LoadEffect(60, R"("target": {"ref": 40}, "targetScale": [2, 3, 1], "anchor": 1)");
    EXPECT_TRUE(e->Completed);
    ExpectNear(Named("Box")->localScale(), {2, 3, 1}, "scaled");
    ExpectNear(Named("Box")->position(), Vector3::zero, "not moved");
}

}  // namespace
}  // namespace cestest
