// The level's props, frame by frame: the material cycler's clamping, lock and empty list, the
// breakable prop's stages, the night lamp's light at dusk and at dawn, the animator group and
// the fox's scripted hand-off.
#include "game/level/props/LevelProps.h"

#include <gtest/gtest.h>

#include "../../characters/motor/MotorTestSupport.h"
#include "engine/render/Renderer.h"
#include "game/characters/vitals/Inventory.h"
#include "game/core/GameManager.h"
#include "game/characters/AttachmentSlots.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

using namespace motortest;

namespace propstest {

// Builds each prop in code, steps it through frames and checks what a player would notice: the
// material shown, which objects are active, where the fox stands. The fixture's Cycler helper
// serves both the cycler tests and the breakable prop, whose intact boards are a cycler. Where a
// component needs its fields when it starts, its object is built inactive and switched on once
// they are set. The counting animator does nothing but count calls, so the group test can tell
// exactly how often each animator was reached.
class CountingAnimator : public PropertyAnimatorBase {
    ENGINE_COMPONENT(CountingAnimator, PropertyAnimatorBase)
public:
    void Apply() override { ++applied; }
    void Revert() override { ++reverted; }
    int applied = 0, reverted = 0;
};

class LevelPropTest : public MotorTest {
protected:
    // The name matters, because SetByName looks a material up by it.
    Ref<Material> NamedMaterial(const char* name) {
        const Ref<Material> m = Object::CreateObject<Material>(Shader::Find("Diffuse"));
        m->set_name(name);
        return m;
    }
    // The count must lie between 0 and 3, as there are three names to hand out. The renderer goes
    // onto the same object, since that is where the cycler shows its material.
    Ref<MaterialCycler> Cycler(int count) {
        const Ref<GameObject> go = GameObject::Create("Boards");
        go->AddComponent<MeshRenderer>();
        const Ref<MaterialCycler> c = go->AddComponent<MaterialCycler>();
        const char* names[] = {"Whole", "Cracked", "Split"};
        for (int i = 0; i < count; ++i) c->materials.push_back(NamedMaterial(names[i]));
        return c;
    }
    Ref<Material> Shown(const Ref<MaterialCycler>& c) { return c->GetComponent<Renderer>()->sharedMaterial(); }
};

}  // namespace propstest

using namespace propstest;

TEST_F(LevelPropTest, TheCyclerClampsIntoItsListStopsAtTheLastAndFindsByName) {
    const Ref<MaterialCycler> c = Cycler(3);
    Step();
    struct Row {
        int set;
        int index;
    };
    // Out-of-range values go to the nearest end: -5 gives 0 and 99 gives 2.
    for (const Row& row : {Row{-5, 0}, Row{1, 1}, Row{99, 2}}) {
        c->SetIndex(row.set);
        EXPECT_EQ(c->get_Index(), row.index) << row.set;
        // Compares identity: the renderer must hold the very material from the list, not a copy
        // with the same name.
        EXPECT_TRUE(Shown(c).SameHandle(c->materials[size_t(row.index)]));
    }
    c->Next();
    EXPECT_EQ(c->get_Index(), 2) << "three materials at index 2 stay at 2";
    c->SetByName("Cracked");
    EXPECT_EQ(c->get_Index(), 1);
    c->SetByName("cracked");
    EXPECT_EQ(c->get_Index(), 1) << "names compare exactly";
    EXPECT_TRUE(c->get_CurrentMaterial().SameHandle(c->materials[1]));
}

TEST_F(LevelPropTest, ALockedCyclerKeepsItsMaterialAndAnEmptyOneDoesNothing) {
    const Ref<MaterialCycler> c = Cycler(3);
    Step();
    // Puts a known material on the renderer before the lock, so that the test can tell whether it
    // changes.
    c->SetIndex(0);
    c->set_Locked(true);
    c->Next();
    // The index moves on under the lock while the renderer does not, so the two can disagree until
    // the next unlocked change.
    EXPECT_EQ(c->get_Index(), 1);
    EXPECT_TRUE(Shown(c).SameHandle(c->materials[0])) << "locked: the renderer keeps its material";
    c->set_Locked(false);
    EXPECT_TRUE(Shown(c).SameHandle(c->materials[0])) << "unlocking applies nothing";

    const Ref<MaterialCycler> empty = Cycler(0);
    const Ref<Material> own = NamedMaterial("Own");
    // A material from outside the list, to show that the empty cycler never touches the renderer.
    empty->GetComponent<Renderer>()->set_sharedMaterial(own);
    Step();
    empty->Next();
    empty->SetIndex(4);
    // With nothing to clamp to, the index stays at 0 instead of becoming 4 or -1.
    EXPECT_EQ(empty->get_Index(), 0);
    EXPECT_FALSE(empty->get_CurrentMaterial());
    EXPECT_TRUE(Shown(empty).SameHandle(own));
}

TEST_F(LevelPropTest, ABreakablePropCracksWithEachHitAndStaysBroken) {
    const Ref<GameObject> root = GameObject::Create("Crate");
    root->SetActive(false);
    const Ref<MaterialCycler> boards = Cycler(3);
    boards->transform()->SetParent(root->transform(), false);
    const Ref<GameObject> splinters = GameObject::Create("Splinters");
    splinters->transform()->SetParent(root->transform(), false);
    root->AddComponent<BoxCollider>();
    const Ref<BreakableProp> prop = root->AddComponent<BreakableProp>();
    prop->intactObject = boards->gameObject();
    prop->brokenObject = splinters;
    root->SetActive(true);
    Step();
    EXPECT_FALSE(splinters->activeSelf()) << "hidden until broken";
    // The prop is driven by message name and needs no typed call. A hit moves the boards' cycler
    // from material 0 to 1.
    root->SendMessage("Hit");
    EXPECT_EQ(boards->get_Index(), 1);
    // Break works from any stage: the boards are only at the second of three materials here.
    root->SendMessage("Break");
    EXPECT_TRUE(prop->get_Broken());
    EXPECT_FALSE(boards->gameObject()->activeSelf());
    EXPECT_TRUE(splinters->activeSelf());
    // The collider is switched off too, so the broken prop no longer blocks the way.
    EXPECT_FALSE(root->GetComponent<BoxCollider>()->enabled());
    root->SendMessage("Hit");
    EXPECT_EQ(boards->get_Index(), 1) << "a broken prop takes no more hits";
}

TEST_F(LevelPropTest, ADuskLampKeepsItsLightThroughTheFadeInAndADawnFadeHidesItAtOnce) {
    const Ref<GameObject> zoneObject = GameObject::Create("Zone");
    const Ref<TimeOfDayClock> clock = zoneObject->AddComponent<TimeOfDayClock>();
    // At one second an hour the 30 frames allowed below cover half an hour, so a start at 17.9
    // must bring the dusk fade before about 18.4.
    clock->hour = 17.9f;
    clock->secondsPerHour = 1.0f;
    // The zone is entered before the lamp exists, so that its clock is already current when the
    // lamp starts.
    ZoneManager::Get()->OnZoneEnter(zoneObject->AddComponent<ZoneTrigger>());
    Step();
    const Ref<GameObject> lampObject = GameObject::Create("Lamp");
    lampObject->SetActive(false);
    const Ref<NightLamp> lamp = lampObject->AddComponent<NightLamp>();
    const Ref<GameObject> light = GameObject::Create("Light");
    // The light starts switched off, so finding it lit later is the lamp's doing.
    light->SetActive(false);
    lamp->lightObject = light;
    lampObject->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return lamp->get_FadeTimer().IsRunning(); }, 30)) << "dusk";
    EXPECT_TRUE(lamp->get_FadeIn());
    int darkFrames = 0;
    while (lamp->get_FadeTimer().IsRunning()) {
        // Read before the Step, so that the first frame of the fade is counted as well.
        darkFrames += light->activeSelf() ? 0 : 1;
        Step();
    }
    EXPECT_EQ(darkFrames, 0) << "lit all through the fade-in";
    EXPECT_TRUE(light->activeSelf()) << "and after it: lit all night";
    // Dawn: the fade-out puts the light out in its first 0.1 s.
    clock->hour = 5.9f;
    // Setting the hour to 5.9 gives the same short run-up to dawn as 17.9 gave to dusk.
    ASSERT_TRUE(StepUntil([&] { return lamp->get_FadeTimer().IsRunning(); }, 30)) << "dawn";
    EXPECT_FALSE(lamp->get_FadeIn());
    Step();
    EXPECT_FALSE(light->activeSelf());
    // Gone, it leaves the clock.
    Object::Destroy(lampObject);
    // Destroy takes effect at the end of the frame, so the subscription can be checked only after
    // a Step.
    Step();
    // The lamp was the one listener, so the count must return to zero. A subscription left behind
    // would call into a destroyed lamp.
    EXPECT_EQ(clock->PhaseChanged.Count(), 0u);
}

TEST_F(LevelPropTest, TheGroupAppliesAndRevertsEveryAnimatorOfItsLiveTargets) {
    const Ref<GameObject> a = GameObject::Create("A");
    const Ref<CountingAnimator> a1 = a->AddComponent<CountingAnimator>();
    // Two animators on one object: the group must reach both, not just the first it finds.
    const Ref<CountingAnimator> a2 = a->AddComponent<CountingAnimator>();
    const Ref<GameObject> gone = GameObject::Create("Gone");
    const Ref<PropertyAnimatorGroup> group = GameObject::Create("Group")->AddComponent<PropertyAnimatorGroup>();
    group->AddTarget(a->transform());
    group->AddTarget(gone->transform());
    // The target dies while it is still in the group's list, so ApplyAll and RevertAll have to
    // pass over a dead entry.
    Object::Destroy(gone);
    Step();
    group->ApplyAll();
    group->RevertAll();
    EXPECT_EQ(a1->applied + a2->applied, 2);
    EXPECT_EQ(a1->reverted + a2->reverted, 2);
    // With applyEnabled off, ApplyAll does nothing and a1 stays at the one call from before.
    group->applyEnabled = false;
    group->ApplyAll();
    EXPECT_EQ(a1->applied, 1);
}

TEST_F(LevelPropTest, TheHandoffHidesTheFoxMovesItToTheMarkerShowsItAndSwitchesItselfOff) {
    const Ref<GameObject> fox = GameObject::Create("Fox");
    const Ref<GameObject> girl = GameObject::Create("Girl");
    girl->AddComponent<AttachmentSlots>();
    girl->AddComponent<Inventory>();
    GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Fox, fox);
    GameManager::get_ExistingInstance()->SetCharacter(CharacterId::Girl, girl);
    const Ref<GameObject> marker = GameObject::Create("Marker");
    marker->transform()->set_position(Vector3(4, 1, 0));
    const Ref<GameObject> step = GameObject::Create("Handoff");
    step->SetActive(false);
    step->AddComponent<FoxInteractionHandoff>()->marker = marker->transform();
    step->SetActive(true);
    Step(2);
    EXPECT_FALSE(fox->activeSelf()) << "hidden first";
    // Nine more frames, 11 in all or about 0.18 s: late enough for the move, too early for the fox
    // to be shown again.
    Step(int(0.15f * 60));
    EXPECT_EQ(fox->transform()->position(), Vector3(4, 1, 0)) << "moved while hidden";
    EXPECT_FALSE(fox->activeSelf());
    // Another 18 frames make 29, about 0.48 s, by which time the whole sequence is over.
    Step(int(0.3f * 60));
    EXPECT_TRUE(fox->activeSelf());
    EXPECT_FALSE(step->activeSelf()) << "a one-shot step";
}
