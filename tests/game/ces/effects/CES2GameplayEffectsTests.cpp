// The gameplay effects on the real girl and fox and on level objects: one effect node in a scene
// file (inline component fields, the file's objects as references), stepped frame by frame.
#include "game/ces/effects/CES2GameplayEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../conditions/CharacterConditionSupport.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "engine/object/Debug.h"
#include "game/ai/creatures/ChildComponentSwitcher.h"
#include "game/characters/AttachmentSlots.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/Endurance.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/HealthPool.h"
#include "game/characters/vitals/Inventory.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/level/paths/PathConstraint.h"
#include "game/level/spirits/AnimatedSpiritObject.h"
#include "game/triggers/CharacterFlagZoneTrigger.h"
#include "game/triggers/TriggerVolumeGizmo.h"
#include "support/RootServices.h"

namespace condtest {

// A ridden spirit that notes the commands it hears, in order.
class NotingSpirit : public AnimatedSpiritObject {
    ENGINE_COMPONENT(NotingSpirit, AnimatedSpiritObject)
public:
    std::vector<std::string> heard;
    void OnActionA() override { heard.push_back("ActionA"); }
    void OnActionB() override { heard.push_back("ActionB"); }
    void OnActionC() override { heard.push_back("ActionC"); }
    void OnForward() override { heard.push_back("Forward"); }
    void OnBackward() override { heard.push_back("Backward"); }
    void OnStop() override { heard.push_back("Stop"); }
};

namespace {

// Holds one loaded graph at a time: LoadEffect replaces the scene and points "system" and "effect"
// at the new one. The girl, the fox and objects made by GameObject::Create are not part of the
// scene text, so what a test changes on them carries over to its next LoadEffect.
class GameplayEffectTest : public ConditionGraphTest {
protected:
    void SetUp() override {
        // The hook is assigned before the base SetUp so that the root made there carries a
        // HealthPool. MissingTargetTable goes straight to ConditionGraphTest::SetUp and so runs
        // without one.
        addRootComponents = [](const Ref<GameObject>& go) { go->AddComponent<HealthPool>(); };
        ConditionGraphTest::SetUp();
    }
    // Begins the graph again: an effect without inputs runs once more.
    void PauseAndResume() {
        // The stop has to come first: it is the change from stopped to running that begins the
        // graph again. Tests use this to alter objects after the load and then watch a second run.
        system->SetRunning(false);
        system->SetRunning(true);
        Step();
    }
    // One effect node of the type without inputs (it runs when the graph begins): `fields` its
    // component's, `node` more node fields and `rest` more node lists (each starting with a
    // comma), `objects` more objects of the file. Two frames begin the graph.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "", const std::string& rest = "",
                           const std::string& objects = "") {
        // The pieces are pasted in as they are: type 5 with the fields "press": false and the node
        // text , "CharacterId": 2 gives "EffectType": 5, "CharacterId": 2, "Component": {"fields":
        // {"press": false}}. A piece that lacks its leading comma breaks the JSON.
        const std::string text = R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
            "autoStart": true, "startWithoutCharacters": true, "updateRateIndex": 2,
            "effects": [{"Id": 1, "Name": "e", "EffectType": )" +
                                 std::to_string(type) + node + R"(, "Component": {"fields": {)" + fields + "}}}]" + rest +
                                 "}}]}" + objects + "]}";
        // Clears away the scene of an earlier call; otherwise there would be two objects named
        // Logic and the Find below could pick the old one.
        built.Discard();
        built = SceneFile::Load(text, "effects.scene.json");
        system = GameObject::Find("Logic")->GetComponent<CauseAndEffectSystem>();
        Step(2);
        // A borrowed pointer into the system's list: the next LoadEffect discards its owner, so
        // the result of an earlier call must not be used after it.
        effect = system->GetEffects().front().get();
        return effect;
    }
    template <class T>
    T* Effect() const {
        // T has to be the class behind the loaded EffectType, because callers use the returned
        // pointer without testing it.
        return effect->GetBehaviour().As<T>().get();
    }
    template <class T>
    Ref<T> Find(const char* name) const {
        // The object must exist and be active, since GameObject::Find passes over hidden objects
        // and its result is used unchecked.
        return GameObject::Find(name)->GetComponent<T>();
    }
    // A value node (id 9) handing on `value`, and a link of it into the effect's input.
    static std::string ValueNode(float value) {
        return R"(, "values": [{"Id": 9, "Name": "v", "ValueType": 9, "Offset": )" + std::to_string(value) + "}]";
    }
    // Operation 1 multiplies the authored value by the node's: 1.5 with a ValueNode(2.0f) becomes
    // 3.0.
    static std::string ValueLink(int operation) {
        return R"(, "ValueLinks": [{"ParameterName": "Value", "ValueNodeId": 9, "Operation": )" + std::to_string(operation) + "}]";
    }

    CES2Effect* effect = nullptr;
};

constexpr const char* kLamp = R"(, {"id": 40, "name": "Lamp", "components": [{"type": "Light"}]})";
constexpr const char* kFollower = R"(, {"id": 41, "name": "Follower", "components": [{"type": "PathConstraint"}]})";

// ---- characters ----

TEST_F(GameplayEffectTest, AReleaseOnTheFoxIsReportedOnceByItsCommandSource) {
    AddGirl();
    AddFox();
    // CharacterId 2 aims the node at the fox, and 1 would aim it at the girl; with "press": false
    // it queues a release instead of a press.
    EXPECT_TRUE(LoadEffect(5, R"("press": false)", R"(, "CharacterId": 2)")->Completed);
    InteractInput& source = fox.In();
    // Reading the release uses it up, so the order of these two checks matters: the first call
    // answers true and the second false.
    EXPECT_TRUE(source.WasInteractReleased(true)) << "the scripted release";
    EXPECT_FALSE(source.WasInteractReleased(true)) << "reported once";
    EXPECT_FALSE(fox.controller->get_queuedInteractPress());
    EXPECT_FALSE(girl.controller->get_queuedInteractRelease()) << "the girl is not the target";
}

struct InventoryRow {
    // As the rows show, 0 gives her the item if her hands are empty, 1 removes and destroys what
    // she holds, 2 lets go of it without destroying it, and 3 does nothing.
    int action;
    bool holding;  // the girl holds the stone before
    bool fires;
    const char* holdsAfter;  // "Key", "Stone" or "" (nothing)
    bool stoneDestroyed;
    std::vector<int> changes;  // the inventory's events (1 added, 0 removed) during the run
};

class InventoryTable : public GameplayEffectTest, public ::testing::WithParamInterface<InventoryRow> {};

TEST_P(InventoryTable, TheGirlTakesRemovesOrDropsHerItemAndTheNodeFiresOnlyWhenItDid) {
    const InventoryRow& row = GetParam();
    AddGirl();
    const Ref<Inventory> inventory = girl.Get<Inventory>();
    Ref<GameObject> stone = GameObject::Create("Stone");
    if (row.holding) inventory->SetItem(stone);
    std::vector<int> changes;
    // Subscribed after SetItem, so the stone given by the setup is not counted: the second row
    // holds the stone and still expects no changes.
    inventory->changed += InventoryHandler::Handler([&changes](Inventory*, InventoryEventArgs* args) { changes.push_back(args->change); });
    // The index names the fox, who is not in this scene, yet the girl's inventory changes: this
    // effect goes to her and not to the node's character.
    LoadEffect(9, R"("action": )" + std::to_string(row.action) + R"(, "item": {"ref": 30})", R"(, "CharacterId": 2)", "",
               R"(, {"id": 30, "name": "Key"})");
    Step();
    EXPECT_EQ(effect->Completed, row.fires);
    const Ref<GameObject> held = inventory->HasItem() ? inventory->GetItem() : Ref<GameObject>();
    EXPECT_EQ(held ? held->name() : std::string(), row.holdsAfter);
    // A Ref tests false once its object is destroyed, so the local handle tells a destroyed stone
    // from one that was merely dropped.
    EXPECT_EQ(!stone, row.stoneDestroyed);
    EXPECT_EQ(changes, row.changes);
}

INSTANTIATE_TEST_SUITE_P(Actions, InventoryTable,
                         ::testing::Values(InventoryRow{0, false, true, "Key", false, {1}},
                                           InventoryRow{0, true, false, "Stone", false, {}},
                                           InventoryRow{1, true, true, "", true, {0}},
                                           InventoryRow{1, false, false, "", false, {}},
                                           InventoryRow{2, true, true, "", false, {0}},
                                           InventoryRow{3, true, false, "Stone", false, {}}));

TEST_F(GameplayEffectTest, DamageOnTheFoxTakesTheRecordsAmountWithTheSystemAsItsSource) {
    AddGirl();
    fox = MakeActor<FoxAnimController>(3.0f, true, [](const Ref<GameObject>& go) {
        go->AddComponent<FoxCompanionAI>();
        go->AddComponent<Health>();
    }, "Fox");
    manager->SetCharacter(game::CharacterId::Fox, fox.go);
    auto record = std::make_shared<DamageInfo>("thorns");
    record->Id = 21;
    record->set_Amount(30.0f);
    DamageInfoTableManager* table = testsupport::RootObjectOf<DamageInfoTableManager>();
    ASSERT_TRUE(table && table->get_Table());
    table->get_Table()->Add(record);
    const Ref<Health> health = fox.Get<Health>();

    EXPECT_FALSE(LoadEffect(53, R"("damageId": 22)", R"(, "CharacterId": 2)")->Completed) << "no such record";
    EXPECT_FALSE(LoadEffect(53, R"("damageId": 21)")->Completed) << "no character index: no target";
    // Both refused loads come before the one that hurts, so a full 100 here shows that neither
    // took anything. The next load then leaves 100 - 30 = 70.
    EXPECT_FLOAT_EQ(health->get_Current(), 100.0f);

    EXPECT_TRUE(LoadEffect(53, R"("damageId": 21)", R"(, "CharacterId": 2)")->Completed);
    EXPECT_FLOAT_EQ(health->get_Current(), 70.0f);
    EXPECT_EQ(health->GetLastDamage().source, system->gameObject());
    EXPECT_EQ(health->GetLastDamage().damage, record);
}

TEST_F(GameplayEffectTest, TheGirlsVariantSwitcherReplacesWhatItSpawnedByThePrefabsOfTheIndex) {
    AddGirl(0.0f, [](const Ref<GameObject>& go) { go->AddComponent<ChildComponentSwitcher>(); });
    const Ref<ChildComponentSwitcher> switcher = girl.Get<ChildComponentSwitcher>();
    // The girl's first slot, which the attached variant hangs on.
    const Ref<AttachmentSlots> slots = girl.Get<AttachmentSlots>();
    ASSERT_TRUE(slots);
    const Ref<GameObject> slot = GameObject::Create("Slot");
    slot->transform()->SetParent(girl.go->transform(), false);
    // Put in front of any slots the girl already has, so that it becomes number 0, the SlotIndex
    // given to the prefabs below.
    slots->Slots.insert(slots->Slots.begin(), slot->transform());
    for (const char* name : {"Cloak", "Scarf"}) {
        const Ref<GameObject> prefab = GameObject::Create(name);
        prefab->SetActive(false);
        prefab->AddComponent<SlotAttachment>()->SlotIndex = 0;
        // The order of the names is the variant's index: Cloak is 0 and Scarf 1, so variantIndex 1
        // spawns a clone of Scarf.
        switcher->variants.push_back(ChildComponentVariant{{prefab}});
    }
    EXPECT_TRUE(LoadEffect(12, R"("variantIndex": 1)")->Completed);
    ASSERT_EQ(switcher->get_Spawned().size(), 1u);
    const Ref<GameObject> scarf = switcher->get_Spawned().front();
    EXPECT_EQ(scarf->name(), "Scarf(Clone)");
    EXPECT_EQ(scarf->transform()->parent(), slot->transform());
    EXPECT_EQ(switcher->get_ActiveIndex(), 1);

    // An index past the list is an error that changes nothing.
    Debug::ClearEntries();
    // The node completes although the switcher refuses the index: completion says that the effect
    // ran, not that the variant changed. The list holds two variants, so 5 lies past its end. The
    // switcher belongs to the girl, so it and its first clone outlive the scene swap.
    EXPECT_TRUE(LoadEffect(12, R"("variantIndex": 5)")->Completed);
    Step();
    EXPECT_TRUE(scarf);
    ASSERT_EQ(switcher->get_Spawned().size(), 1u);
    EXPECT_EQ(switcher->get_ActiveIndex(), 1);
    bool reported = false;
    for (const LogEntry& e : Debug::Entries())
        reported = reported || (e.type == LogType::Error && e.message.find("no variant 5") != std::string::npos);
    EXPECT_TRUE(reported);
}

TEST_F(GameplayEffectTest, TheGirlsAbilityFlagRaisesEvent68OnlyWhenItChanges) {
    AddGirl();
    BusRecorder events;
    events.Listen(GameEventId::GirlFlagChanged);
    const Ref<HumanoidAnimController> humanoid = girl.Get<HumanoidAnimController>();
    const bool before = humanoid->get_FlagF();
    // Asks for the opposite of the current flag, so the first run is a real change whatever the
    // girl starts with: if the flag reads false, the node sends true.
    EXPECT_TRUE(LoadEffect(64, before ? R"("enable": false)" : R"("enable": true)", R"(, "Repeat": true)")->Completed);
    Step(6);
    EXPECT_EQ(humanoid->get_FlagF(), !before);
    EXPECT_EQ(events.count, 1) << "the repeats set the same value";
}

TEST_F(GameplayEffectTest, TheFoxsScriptFlagAndTheVitalsPoolsDamageSwitch) {
    AddGirl();
    AddFox();
    EXPECT_TRUE(LoadEffect(65, R"("enable": true)")->Completed);
    EXPECT_TRUE(fox.Get<FoxAnimController>()->get_ScriptFlag());
    EXPECT_TRUE(LoadEffect(87, R"("enable": false)")->Completed);
    EXPECT_FALSE(CharacterLookup::GetHealthPool()->get_Enabled());
}

TEST_F(GameplayEffectTest, TheMotorSettingPutsTheGirlInTheWaterAtTheReferenceHeightAndInTheSwimPose) {
    AddGirl();
    girl.controller->Water().swimEnabled = true;
    const std::string reference = R"(, {"id": 30, "name": "Surface", "transform": {"position": [0, 2.5, 0]}})";
    // The first load has no heightReference and must leave the node unfired; the second points at
    // object 30, whose y of 2.5 becomes the water surface.
    EXPECT_FALSE(LoadEffect(66, R"("enterMotorMode": true)", R"(, "CharacterId": 1)")->Completed) << "no height reference";
    EXPECT_TRUE(LoadEffect(66, R"("heightReference": {"ref": 30}, "enterMotorMode": true)", R"(, "CharacterId": 1)", "", reference)
                    ->Completed);
    EXPECT_FLOAT_EQ(girl.controller->get_WaterSurfaceHeight(), 2.5f);
    EXPECT_TRUE(girl.motor->get_SlideOnHit());
}

TEST_F(GameplayEffectTest, WithoutItTheCharacterIgnoresFlagZoneVolumes) {
    AddGirl();
    EXPECT_TRUE(LoadEffect(126, R"("value": false)", R"(, "CharacterId": 1)")->Completed);
    const Ref<CharacterFlagZoneTrigger> zone = MakeZone<CharacterFlagZoneTrigger>("Flag Zone", Vector3(0, 1, 0), Vector3(2, 2, 2));
    // The zone has to accept the girl, or the flag would stay off for that reason and say nothing
    // of the effect.
    zone->options = TriggerBase::kAcceptGirl;
    Step(3);
    EXPECT_FALSE(girl.controller->inFlagZone);
    EXPECT_FALSE(girl.controller->get_CurrentFlagZone());
}

// The effects that need their character or target: none there, they neither act nor fire;
// the damage switch and the speed volume's direction fire in every case.
struct MissingRow {
    int type;
    const char* node;
    bool fires;
};

class MissingTargetTable : public GameplayEffectTest, public ::testing::WithParamInterface<MissingRow> {
protected:
    // No vitals pool either.
    void SetUp() override { ConditionGraphTest::SetUp(); }
};

TEST_P(MissingTargetTable, OnlyTheEffectsThatAlwaysCompleteFire) {
    const MissingRow& row = GetParam();
    // The fields are left empty, so the types that work on a scene object, such as 80 and 127,
    // lack their target too. On failure the type number tells which row it was.
    EXPECT_EQ(LoadEffect(row.type, "", row.node)->Completed, row.fires) << "type " << row.type;
}

INSTANTIATE_TEST_SUITE_P(NoCharacters, MissingTargetTable,
                         ::testing::Values(MissingRow{5, R"(, "CharacterId": 2)", false}, MissingRow{9, "", false},
                                           MissingRow{12, "", false}, MissingRow{36, R"(, "CharacterId": 1)", false},
                                           MissingRow{53, R"(, "CharacterId": 2)", false}, MissingRow{62, "", false},
                                           MissingRow{64, "", false}, MissingRow{65, "", false},
                                           MissingRow{66, R"(, "CharacterId": 1)", false}, MissingRow{80, "", false},
                                           MissingRow{87, "", true}, MissingRow{116, "", false}, MissingRow{120, "", true},
                                           MissingRow{121, "", false}, MissingRow{122, "", false},
                                           MissingRow{126, R"(, "CharacterId": 1)", false}, MissingRow{127, "", false}));

TEST_F(GameplayEffectTest, ThePassThroughFiresOnlyForACharacterWithEndurance) {
    AddGirl();
    EXPECT_FALSE(LoadEffect(36, "", R"(, "CharacterId": 1)")->Completed);
    girl.go->AddComponent<Endurance>();
    EXPECT_TRUE(LoadEffect(36, "", R"(, "CharacterId": 1)")->Completed);
}

// ---- level objects ----

struct SpiritRow {
    int command;
    const char* heard;  // the hook the ridden spirit hears, or ""
    std::vector<int> codes;  // what its spirit event tells
};

class SpiritCommandTable : public GameplayEffectTest, public ::testing::WithParamInterface<SpiritRow> {};

TEST_P(SpiritCommandTable, EachCommandReachesItsOperationAndTheNodeFires) {
    const SpiritRow& row = GetParam();
    // This load already runs the command once, before anything listens for events; the checks look
    // at the second run, started by PauseAndResume.
    LoadEffect(80, R"("spirit": {"ref": 40}, "command": )" + std::to_string(row.command), "", "",
               R"(, {"id": 40, "name": "Spirit", "components": [{"type": "NotingSpirit"}]})");
    const Ref<NotingSpirit> spirit = Find<NotingSpirit>("Spirit");
    std::vector<int> codes;
    // The attach's own Attached comes on its own timing (late for the first one): left out.
    spirit->SpiritEvent += SpiritObjectHandler::Handler([&codes](SpiritObject*, SpiritEventArgs* args) {
        if (args->Code != int(SpiritEventKind::Attached)) codes.push_back(args->Code);
    });
    // Drops what the first run left: with command 0 the list would otherwise hold Forward twice.
    spirit->heard.clear();
    PauseAndResume();
    EXPECT_TRUE(effect->Completed);
    // An empty string has the null character in front, so it stands for an empty list and not for
    // a list with one empty name.
    EXPECT_EQ(spirit->heard, row.heard[0] ? std::vector<std::string>{row.heard} : std::vector<std::string>{});
    EXPECT_EQ(codes, row.codes);
}

// Commands 9 and 10 reach no hook and raise no counted event on this spirit, yet the node must
// fire. Command 7 is expected to tell its attach code twice in the one run. Command 8 needs a
// second field and is tested on a plain spirit below.
INSTANTIATE_TEST_SUITE_P(Commands, SpiritCommandTable,
                         ::testing::Values(SpiritRow{0, "Forward", {}}, SpiritRow{1, "Backward", {}}, SpiritRow{2, "Stop", {}},
                                           SpiritRow{3, "", {SpiritObject::kForcedDetachCode}}, SpiritRow{4, "ActionA", {}},
                                           SpiritRow{5, "ActionB", {}}, SpiritRow{6, "ActionC", {}},
                                           SpiritRow{7, "", {SpiritObject::kForcedAttachCode, SpiritObject::kForcedAttachCode}}, SpiritRow{9, "", {}},
                                           SpiritRow{10, "", {}}));

TEST_F(GameplayEffectTest, APlainSpiritFiresOnAnAnimatedCommandAndTakesItsForceFreeSwitch) {
    const std::string spirit = R"(, {"id": 40, "name": "Spirit", "components": [{"type": "SpiritObject"}]})";
    EXPECT_TRUE(LoadEffect(80, R"("spirit": {"ref": 40}, "command": 5)", "", "", spirit)->Completed) << "nothing to do, fires";

    LoadEffect(80, R"("spirit": {"ref": 40}, "command": 8, "forceFree": false)", "", "", spirit);
    const Ref<SpiritObject> s = Find<SpiritObject>("Spirit");
    // The state is set up after the first run, which has already applied the switch. IsFree false
    // with ForceFree true reads as free, so when the second run clears the force, the stored false
    // shows again.
    s->IsFree = false;  // held
    s->set_ForceFree(true);
    EXPECT_TRUE(s->get_IsFree()) << "forced free";
    PauseAndResume();
    EXPECT_TRUE(effect->Completed);
    EXPECT_FALSE(s->get_ForceFree());
    EXPECT_FALSE(s->get_IsFree());
}

TEST_F(GameplayEffectTest, ApplyVisibilityReleasesTheMoverOfAVisibleSpiritOnly) {
    const std::string objects = R"(, {"id": 40, "name": "Spirit", "components": [{"type": "SpiritObject", "fields": {"mover": {"ref": 42}, "moveTarget": {"ref": 43}}}]},
        {"id": 42, "name": "Mover", "active": false}, {"id": 43, "name": "Goal"})";
    LoadEffect(80, R"("spirit": {"ref": 40}, "command": 9)", "", "", objects);
    // The file makes the mover inactive, and Find passes over inactive objects, so finding it
    // proves that the first run activated it.
    EXPECT_TRUE(GameObject::Find("Mover")) << "activated";
    const Ref<SpiritObject> s = Find<SpiritObject>("Spirit");
    // Switched off again, so from here on it is reached through the spirit's own reference. With
    // "visible" false the second run must leave it off.
    s->mover->SetActive(false);
    s->visible = false;
    PauseAndResume();
    EXPECT_TRUE(effect->Completed);
    EXPECT_FALSE(s->mover->activeSelf());
}

TEST_F(GameplayEffectTest, TheGizmoEffectFiresWithoutAVolumeAndAnyDirectionValueReversesTheVolumesSpeed) {
    EXPECT_TRUE(LoadEffect(120, R"("direction": 1)")->Completed);
    // The volume's speed comes from this table, so the two results below have the same size, 2,
    // and differ by their sign alone.
    manager->speedTable = {2.0f};
    LoadEffect(120, R"("gizmo": {"ref": 40}, "direction": 3)", "", "",
               R"(, {"id": 40, "name": "Current", "components": [{"type": "BoxCollider", "fields": {"m_IsTrigger": true, "m_Size": [4, 2, 2]}},
                                                            {"type": "FlowVolume"}]})");
    const Ref<TriggerVolumeGizmo> gizmo = Find<TriggerVolumeGizmo>("Current");
    // The 3 is kept as it was given and not folded to 1; for the speed it counts as not zero: -2
    // with 3, and 2 with 0.
    EXPECT_EQ(gizmo->get_Direction(), 3);
    EXPECT_FLOAT_EQ(gizmo->EvaluateProgress(0.0f, 0.0f), -2.0f);
    gizmo->set_Direction(0);
    EXPECT_FLOAT_EQ(gizmo->EvaluateProgress(0.0f, 0.0f), 2.0f);
}

TEST_F(GameplayEffectTest, TheBoolSettingSwitchesTheLookAtController) {
    EXPECT_TRUE(LoadEffect(122, R"("target": {"ref": 41}, "value": false)", "", "", kFollower)->Completed);
    EXPECT_FALSE(Find<PathConstraint>("Follower")->get_Enabled());
}

// ---- a float along a curve ----

constexpr const char* kLinear = R"("curve": [[0, 0, 1, 1], [1, 1, 1, 1]])";

TEST_F(GameplayEffectTest, AFloatCurveOfTwoSecondsIsHalfWayAtOneSecondAndFiresWithTheFullValueAtTwo) {
    LoadEffect(62, std::string(R"("target": {"ref": 40}, "value": 3.0, "duration": 2.0, )") + kLinear, "", "", kLamp);
    const Ref<Light> lamp = Find<Light>("Lamp");
    auto* curveEffect = Effect<CES2TargetFloatCurveEffect>();
    // The run began on the graph's first frame and is updated once a frame since.
    Step(59);
    // LoadEffect's two frames and these 59 bring the run to about 60 of its 120 frames, so the
    // linear curve gives 0.5 and the lamp 3.0 x 0.5 = 1.5. One frame is worth 0.025 of intensity
    // and about 0.008 of progress, so both tolerances allow for one frame.
    EXPECT_NEAR(lamp->intensity(), 1.5f, 0.03f);
    EXPECT_NEAR(curveEffect->GetProgress(), 0.5f, 0.01f);
    EXPECT_TRUE(curveEffect->IsRunning());
    int frames = 0;
    // The cap of 120 ends the loop if the node does not complete; the count then fails the check
    // below.
    while (!effect->Completed && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    EXPECT_FLOAT_EQ(lamp->intensity(), 3.0f) << "the last write is at the run's end";
    EXPECT_FALSE(curveEffect->IsRunning());
    Step(10);
    EXPECT_FLOAT_EQ(lamp->intensity(), 3.0f) << "no more writes";
}

// The last write's progress is the run's end, 1.0, not what the stopped timer would answer.
TEST_F(GameplayEffectTest, TheLastWriteOfACurveThatGoesOnPastTheRunsEndIsAtProgressOne) {
    // At progress 1 this curve gives 1 and the lamp 3.0. A last write one frame later, at about
    // 1.03, would give about 3.1, because the curve climbs on to 4.
    LoadEffect(62, R"("target": {"ref": 40}, "value": 3.0, "duration": 0.5, "curve": [[0, 0, 1, 1], [4, 4, 1, 1]])", "", "", kLamp);
    Step(60);
    ASSERT_TRUE(effect->Completed);
    EXPECT_FLOAT_EQ(Find<Light>("Lamp")->intensity(), 3.0f);
}

TEST_F(GameplayEffectTest, AFloatCurveWithoutDurationWritesTheValueAndFiresAtOnceAndAStopKeepsTheValue) {
    EXPECT_TRUE(LoadEffect(62, std::string(R"("target": {"ref": 40}, "value": 0.25, )") + kLinear, "", "", kLamp)->Completed);
    EXPECT_FLOAT_EQ(Find<Light>("Lamp")->intensity(), 0.25f) << "the curve is not used";

    LoadEffect(62, std::string(R"("target": {"ref": 40}, "value": 2.0, "duration": 2.0, )") + kLinear, "", "", kLamp);
    Step(30);
    const float reached = Find<Light>("Lamp")->intensity();
    // About half a second of the two has passed, so the lamp stands near 0.5, well short of 2.0.
    // Aborting completes the node without a jump to the end value or back to the start.
    Effect<CES2TargetFloatCurveEffect>()->Abort();
    EXPECT_TRUE(effect->Completed);
    Step(30);
    EXPECT_FLOAT_EQ(Find<Light>("Lamp")->intensity(), reached);
}

TEST_F(GameplayEffectTest, TheCurvesValueInputScalesTheAuthoredValue) {
    LoadEffect(62, std::string(R"("target": {"ref": 40}, "value": 1.5, "duration": 0.5, )") + kLinear, ValueLink(1), ValueNode(2.0f),
               kLamp);
    // The run takes 30 frames, so 40 go past its end, where the curve gives 1 and the lamp gets
    // 1.5 x 2 = 3.0.
    Step(40);
    ASSERT_TRUE(effect->Completed);
    EXPECT_FLOAT_EQ(Find<Light>("Lamp")->intensity(), 3.0f);
}

// ---- a float setting of one of two targets ----

struct FloatSettingRow {
    bool lamp, follower;
    // An untouched lamp keeps its intensity of 1 and an untouched follower its weight of 0, which
    // is how the rows tell which one was written.
    float intensity, weight;
};

class FloatSettingTable : public GameplayEffectTest, public ::testing::WithParamInterface<FloatSettingRow> {};

TEST_P(FloatSettingTable, MultiplyTwoOnTheBaseOneAndAHalfWritesThreeIntoTheFirstPresentTarget) {
    const FloatSettingRow& row = GetParam();
    std::string fields = R"("value": 1.5)";
    if (row.lamp) fields += R"(, "firstTarget": {"ref": 40})";
    if (row.follower) fields += R"(, "secondTarget": {"ref": 41})";
    // Re-armed: a node without inputs first runs while its graph begins, before its value
    // inputs are registered; the runs after apply them.
    LoadEffect(127, fields, ValueLink(1) + R"(, "Repeat": true)", ValueNode(2.0f), std::string(kLamp) + kFollower);
    Step(3);
    EXPECT_TRUE(effect->Completed);
    // The node has run repeatedly by now, and 3 rather than 6 or 12 shows that a run starts from
    // 1.5 and not from the last result.
    EXPECT_FLOAT_EQ(Find<Light>("Lamp")->intensity(), row.intensity);
    EXPECT_FLOAT_EQ(Find<PathConstraint>("Follower")->get_Weight(), row.weight);
}

INSTANTIATE_TEST_SUITE_P(Targets, FloatSettingTable,
                         ::testing::Values(FloatSettingRow{true, true, 3.0f, 0.0f}, FloatSettingRow{true, false, 3.0f, 0.0f},
                                           FloatSettingRow{false, true, 1.0f, 3.0f}));

}  // namespace
}  // namespace condtest

namespace condtest {
namespace {

TEST_F(GameplayEffectTest, TouchButtonFlagsSwitchTheNodeCharactersFlagAndTellTheTouchControls) {
    AddGirl();
    AddFox();
    // Type 128 switches button2Flag and 129 button3Flag. Character 0 is nobody, so those rows
    // expect neither a completion nor an event.
    struct Row {
        int type;
        int character;
        GameEventId event;
        bool fires;
    } rows[] = {{128, 2, GameEventId::TouchButton2FlagChanged, true},
                {129, 1, GameEventId::TouchButton3FlagChanged, true},
                {128, 0, GameEventId::TouchButton2FlagChanged, false},
                {129, 0, GameEventId::TouchButton3FlagChanged, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type * 10 + row.character);
        const Ref<CharacterAnimBase> target = row.character == 1 ? girl.Get<CharacterAnimBase>() : fox.Get<CharacterAnimBase>();
        // Both start set, so that "enable": false is a real change and the flag of the other type
        // can be seen to stay.
        target->button2Flag = target->button3Flag = true;
        BusRecorder events;
        events.Listen(row.event);
        CES2Effect* e = LoadEffect(row.type, R"("enable": false)", R"(, "CharacterId": )" + std::to_string(row.character));
        EXPECT_EQ(e->Completed, row.fires);
        EXPECT_EQ(events.count, row.fires ? 1 : 0);
        if (row.fires) EXPECT_FALSE(row.type == 128 ? target->button2Flag : target->button3Flag);
        EXPECT_TRUE(row.type == 128 ? target->button3Flag : target->button2Flag) << "the other flag stays";
    }
}

}  // namespace
}  // namespace condtest
