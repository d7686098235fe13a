/*
 * Loads a small menu from JSON and checks that the calls stored in it reach a receiver's methods
 * by name, through a click, a slider value and a direct Invoke on an instantiated copy. The
 * receiver registers its methods in Reflect, the menu refers to it by id, and its public fields
 * record what arrived. The menu brings a canvas of its own next to the fixture's, and the fixture
 * supplies the scripted mouse.
 */
#include "engine/ui/UnityEvent.h"

#include <gtest/gtest.h>

#include "engine/object/Debug.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// A receiver with methods callable by name.
class Tally : public MonoBehaviour {
    ENGINE_COMPONENT(Tally, MonoBehaviour)
public:
    int pings = 0;
    int total = 0;
    float last = 0;
    void Ping() { ++pings; }
    void Add(int n) { total += n; }
    void Level(float v) { last = v; }
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        // Stored calls find a method through the string given here, so renaming one means changing
        // the menu's "method" entries with it.
        r.Method("Ping", &Tally::Ping);
        r.Method("Add", &Tally::Add);
        r.Method("Level", &Tally::Level);
    }
};

using UnityEventTest = uitest::UiTest;

// A menu as content: a button and a slider whose events call the tally by name.
const char* const kMenu = R"({"objects": [
  {"id": 1, "name": "Menu", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]},
  {"id": 2, "name": "Tally", "parent": 1, "components": [{"type": "Tally", "id": 20}]},
  {"id": 3, "name": "Go", "parent": 1, "components": [
     {"type": "RectTransform", "fields": {"m_SizeDelta": [120, 40], "m_AnchoredPosition": [0, 50]}},
     {"type": "Image", "fields": {"m_Color": "#336699"}},
     {"type": "Button", "fields": {"m_OnClick": {"calls": [
        {"target": {"ref": 20}, "method": "Ping"},
        {"target": {"ref": 2, "component": "Tally"}, "method": "Add", "mode": "Int", "int": 5}]}}}]},
  {"id": 4, "name": "Volume", "parent": 1, "components": [
     {"type": "RectTransform", "fields": {"m_SizeDelta": [200, 20], "m_AnchoredPosition": [0, -50]}},
     {"type": "Image"},
     {"type": "Slider", "fields": {"m_MaxValue": 10, "m_OnValueChanged": {"calls": [
        {"target": {"ref": 20}, "method": "Level"}]}}}]}
]})";

TEST_F(UnityEventTest, PersistentCallsFromContentRunByMethodName) {
    BuiltContent menu = SceneFile::Load(kMenu, "menu.scene.json");
    Ref<Tally> tally = GameObject::Find("Menu/Tally")->GetComponent<Tally>();
    Ref<Button> go = GameObject::Find("Menu/Go")->GetComponent<Button>();
    ASSERT_TRUE(tally && go);
    EXPECT_EQ(go->onClick().GetPersistentEventCount(), 2);
    EXPECT_EQ(go->onClick().GetPersistentMethodName(1), "Add");
    Step();
    // The button's anchored position is 50 above the centre, so the click lands on it at screen
    // (400, 350). One click runs both stored calls: Ping counts one, and Add gets the 5 kept with
    // its call.
    Click(Centre({0, 50}));
    EXPECT_EQ(tally->pings, 1);
    EXPECT_EQ(tally->total, 5);
    // The slider passes its value to the method (the event's own argument).
    GameObject::Find("Menu/Volume")->GetComponent<Slider>()->set_value(7.5f);
    EXPECT_FLOAT_EQ(tally->last, 7.5f);
    // Runtime listeners run after the persistent ones.
    std::vector<int> order;
    go->onClick().AddListener([&] { order.push_back(tally->pings); });
    Click(Centre({0, 50}));
    // The first click left pings at 1 and this click's stored Ping has already made it 2 when the
    // listener reads it; a listener run first would have recorded 1.
    EXPECT_EQ(order, std::vector<int>{2});
}

TEST_F(UnityEventTest, CopiesCallTheirOwnTargetsAndBadCallsAreReported) {
    SceneFile::Load(kMenu, "menu.scene.json");
    Ref<GameObject> original = GameObject::Find("Menu");
    Ref<GameObject> copy = Object::Instantiate(original);
    Ref<Tally> copyTally = copy->transform()->Find("Tally")->GetComponent<Tally>();
    Ref<Tally> originalTally = original->transform()->Find("Tally")->GetComponent<Tally>();
    // The stored calls name their target in two ways, by component id and by object id with a
    // component type. The copy's calls have to point at the tally inside the copy.
    copy->transform()->Find("Go")->GetComponent<Button>()->onClick().Invoke();
    EXPECT_EQ(copyTally->pings, 1);
    EXPECT_EQ(originalTally->pings, 0);

    UnityEvent<> e;
    e.AddPersistentListener(Ref<Object>(copyTally), "NoSuchMethod");
    e.AddPersistentListener(Ref<Object>(), "Ping");  // no target: skipped
    e.Invoke();
    EXPECT_TRUE(Debug::Contains("'NoSuchMethod' has no receiver on Tally"));
    // A target destroyed since is skipped.
    e.RemovePersistentListener(0);
    // Index 0 was the call to the unknown method, so the list now holds the call without a target
    // and then this one.
    e.AddPersistentListener(Ref<Object>(copyTally), "Ping");
    Object::DestroyImmediate(Ref<Object>(copy));
    e.Invoke();

    // Wrong content is a clear error naming the field.
    const char* bad = R"({"objects": [{"id": 1, "name": "B", "components": [
        {"type": "Button", "fields": {"m_OnClick": {"calls": [{"method": "Ping", "mode": "Sometimes"}]}}}]}]})";
    // The message has to be inspected, so the exception is caught here. FAIL covers a load that
    // succeeds.
    try {
        SceneFile::Load(bad, "bad.scene.json");
        FAIL() << "loaded a bad mode";
    } catch (const FormatException& ex) {
        EXPECT_NE(std::string(ex.what()).find("m_OnClick"), std::string::npos) << ex.what();
    }
}

}  // namespace
