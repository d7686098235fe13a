/*
 * Runs small widgets and scene helpers through simulated frames and checks what a player would
 * notice: painted canvas commands, enabled renderers, active objects and logged complaints. Most
 * tests follow one path: build an object while it is inactive, set its fields, activate it so that
 * it wakes, step some frames, then read the result. The fixtures share process-wide state, such as
 * the current menu panel, the time scale and the data directory, so each teardown puts back what
 * its tests change. Later fixtures add a game manager with world props, or a fully booted game
 * with its zones.
 */
#include "game/ui/widgets/SmallWidgets.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/UiTestSupport.h"
#include "game/ces/CES2Trigger.h"
#include "game/core/Boot.h"
#include "game/data/TestTempFolder.h"
#include "game/state/ZoneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/GameManager.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/ui/widgets/PageControls.h"

using namespace engine;
using game::GameManager;
using game::PlayState;

namespace {

class SmallWidgetsTest : public uitest::UiTest {
protected:
    void TearDown() override {
        // The current panel and the time scale are static, so a value left behind would leak into
        // the next test.
        game::MenuPanel::currentPanel.reset();
        Time::set_timeScale(1);
        UiTest::TearDown();
    }
    // A widget object made inactive, so that its fields are set before it wakes.
    template <class T>
    Ref<T> Make(const std::string& name, const std::function<void(T&)>& fill = {}) {
        Ref<RectTransform> rt = MakeRect(root, name, {0, 0}, {200, 40});
        // Adding a component to an active object would wake it at once, before fill has run; the
        // wake is put off until the object is activated again below.
        rt->gameObject()->SetActive(false);
        Ref<T> c = rt->gameObject()->AddComponent<T>();
        if (fill) fill(*c);
        rt->gameObject()->SetActive(true);
        return c;
    }
    static const CanvasDrawCommand* Painted(const std::string& name) {
        // The list is rebuilt at every call, so the result shows the present state. It is null
        // when no command has that name, so look the command up again after each step rather than
        // keep the pointer.
        CanvasDrawList::Build();
        return CanvasDrawList::Find(name);
    }
    static Ref<Sprite> MakeSprite() {
        return Sprite::Create(Object::CreateObject<Texture2D>(4, 4), Rect(0, 0, 4, 4), {0.5f, 0.5f});
    }
};

TEST_F(SmallWidgetsTest, AProgressFillIsClampedToAFullOrEmptyBar) {
    Ref<RectTransform> barRect = MakeRect(root, "bar", {0, 0}, {200, 20});
    Ref<Image> bar = barRect->gameObject()->AddComponent<Image>();
    bar->set_type(Image::Type::Filled);
    Ref<game::ProgressFill> fill = Make<game::ProgressFill>("fill", [&](game::ProgressFill& f) { f.fillImage = bar; });
    // Each pair is the value set and the fill expected: 0.25 lies in range and passes through, 1.5
    // is cut to 1 and -1 is raised to 0.
    for (const auto& c : {std::pair{0.25f, 0.25f}, std::pair{1.5f, 1.0f}, std::pair{-1.0f, 0.0f}}) {
        fill->SetValue(c.first);
        Step();
        const CanvasDrawCommand* painted = Painted("bar");
        if (c.second > 0) {
            ASSERT_NE(painted, nullptr);
            EXPECT_EQ(painted->fillAmount, c.second) << c.first;
        } else {
            // An empty bar may be left out of the draw list or painted with a zero fill; both
            // count as empty.
            EXPECT_TRUE(painted == nullptr || painted->fillAmount == 0.0f);
        }
        EXPECT_EQ(fill->Value(), c.second);
    }
    // Without a fill function the image stays unset, and waking the widget logs the complaint.
    Make<game::ProgressFill>("unwired");
    EXPECT_TRUE(Debug::Contains("ProgressFill 'unwired': no fill image assigned"));
}

TEST_F(SmallWidgetsTest, ASpriteToggleShowsItsOnOrOffSprite) {
    const Ref<Sprite> on = MakeSprite(), off = MakeSprite();
    Ref<RectTransform> rt = MakeRect(root, "icon", {0, 0}, {40, 40});
    rt->gameObject()->SetActive(false);
    rt->gameObject()->AddComponent<Image>();
    Ref<game::SpriteToggle> toggle = rt->gameObject()->AddComponent<game::SpriteToggle>();
    toggle->onSprite = on;
    toggle->offSprite = off;
    rt->gameObject()->SetActive(true);
    // The toggle is on before any call to SetOn, so the off sprite is tested first: testing on
    // first would pass even if SetOn did nothing.
    EXPECT_TRUE(toggle->IsOn());
    toggle->SetOn(false);
    Step();
    EXPECT_EQ(Painted("icon")->sprite, off);
    toggle->SetOn(true);
    Step();
    EXPECT_EQ(Painted("icon")->sprite, on);
    // Each missing sprite has its own complaint.
    Make<game::SpriteToggle>("noOn", [&](game::SpriteToggle& t) { t.offSprite = off; });
    Make<game::SpriteToggle>("noOff", [&](game::SpriteToggle& t) { t.onSprite = on; });
    EXPECT_TRUE(Debug::Contains("SpriteToggle 'noOn': no on sprite assigned"));
    EXPECT_TRUE(Debug::Contains("SpriteToggle 'noOff': no off sprite assigned"));
}

TEST_F(SmallWidgetsTest, PageDotsAreTheActiveTogglesUnderTheSlider) {
    Ref<RectTransform> view = MakeRect(root, "view", {0, 0}, {100, 100});
    Ref<game::SnappingScrollRect> scroll = view->gameObject()->AddComponent<game::SnappingScrollRect>();
    Ref<RectTransform> sliderRect = MakeRect(root, "dots", {0, -100}, {100, 20});
    // The slider must wake after its dots exist and its scroll view is set, so the parent stays
    // inactive until both are done.
    sliderRect->gameObject()->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        Ref<RectTransform> dot = MakeRect(sliderRect, "dot" + std::to_string(i), {0, 0}, {10, 10});
        dot->gameObject()->AddComponent<Image>();
        Ref<game::SpriteToggle> t = dot->gameObject()->AddComponent<game::SpriteToggle>();
        // One sprite serves both states, as this test looks at which dots are found and not at how
        // they look.
        t->onSprite = t->offSprite = MakeSprite();
        // With the middle dot inactive, dot0 and dot2 remain, so index 1 of the list must be dot2.
        if (i == 1) dot->gameObject()->SetActive(false);
    }
    Ref<game::PageDotsSlider> slider = sliderRect->gameObject()->AddComponent<game::PageDotsSlider>();
    slider->scrollView = scroll;
    sliderRect->gameObject()->SetActive(true);
    ASSERT_EQ(slider->Dots().size(), 2u);
    EXPECT_EQ(slider->Dots()[1]->gameObject()->name(), "dot2");
}

TEST_F(SmallWidgetsTest, LoadingDotsStepEveryHalfSecondOfRealTime) {
    Ref<RectTransform> rt = MakeRect(root, "dots", {0, 0}, {200, 40});
    Ref<Text> text = rt->gameObject()->AddComponent<Text>();
    text->set_text("Loading");
    rt->gameObject()->AddComponent<game::LoadingDotsLabel>();
    EXPECT_EQ(text->text(), "");  // enabling clears it
    text->set_text("Please wait");  // longer than three dots: replaced by one
    // With scaled time stopped, the dots can only advance on real time. TearDown restores the
    // scale.
    Time::set_timeScale(0);
    std::vector<std::string> painted;
    for (int i = 0; i < 20; ++i) {
        // 0.125 is exact in binary, so four frames add up to exactly 0.5 and the fifth passes it.
        // Twenty frames therefore give four changes, on frames 5, 10, 15 and 20, the last of them
        // wrapping from three dots to one.
        Step(1, 0.125f);
        const CanvasDrawCommand* c = Painted("dots");
        const std::string shown = c ? c->text : "";
        // Only changes are recorded, so a text held for several frames appears once.
        if (painted.empty() || painted.back() != shown) painted.push_back(shown);
    }
    // 0.5 s is not yet past the interval: each step comes on the fifth frame.
    EXPECT_EQ(painted, (std::vector<std::string>{"Please wait", ".", "..", "...", "."}));
}

// World props under a root, with a fade and a graph of their own.
class GameplayOnlyGroupTest : public SmallWidgetsTest {
protected:
    void SetUp() override {
        SmallWidgetsTest::SetUp();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        manager->set_StateDirect(PlayState::BeforeIntro);
        props = GameObject::Create("Props");
        Ref<GameObject> lamp = GameObject::Create("Lamp");
        lamp->transform()->SetParent(props->transform(), false);
        renderer = lamp->AddComponent<MeshRenderer>();
        fade = lamp->AddComponent<game::TimedAlphaMorpher>();
        Ref<GameObject> hidden = GameObject::Create("Hidden sign");
        hidden->transform()->SetParent(props->transform(), false);
        hiddenRenderer = hidden->AddComponent<MeshRenderer>();
        // An inactive child shows whether the group also collects renderers that are not active.
        hidden->SetActive(false);
        graph = GameObject::Create("Props graph")->AddComponent<game::CauseAndEffectSystem>();
        auto node = std::make_unique<game::CES2Trigger>();
        node->Id = 1;
        node->Name = "shown";
        // The node is moved into the graph; the raw pointer kept here does not own it and is used
        // only to set and read its completed flag.
        trigger = graph->AddTrigger(std::move(node));
        Ref<GameObject> holder = GameObject::Create("Group");
        // The group gathers its renderers and fades from the root, so the root must be set before
        // it wakes.
        holder->SetActive(false);
        group = holder->AddComponent<game::GameplayOnlyGroup>();
        group->root = props;
        group->effectSystem = graph;
        holder->SetActive(true);
    }
    // Marks what a showing resets: the graph's node and the fade.
    void MarkForReset() {
        trigger->Completed = true;
        fade->FadeIn();
        // These frames also run the group's own update, so a group that reset its contents every
        // frame would clear the marks here.
        Step(10);
    }
    bool WasReset() const { return !trigger->Completed && !fade->IsRunning() && fade->get_Alpha() == 0.0f; }

    Ref<GameManager> manager;
    Ref<GameObject> props;
    Ref<MeshRenderer> renderer, hiddenRenderer;
    Ref<game::TimedAlphaMorpher> fade;
    Ref<game::CauseAndEffectSystem> graph;
    game::CES2Trigger* trigger = nullptr;
    Ref<game::GameplayOnlyGroup> group;
};

TEST_F(GameplayOnlyGroupTest, HidesWhileAMenuIsOpenAndShowsAgainWithItsFadesAndGraphReset) {
    ASSERT_EQ(group->renderers.size(), 2u);  // inactive ones too
    ASSERT_EQ(group->fades.size(), 1u);
    // Before play (state below 2) the group is left as it is.
    MarkForReset();
    EXPECT_FALSE(group->get_IsShown());
    // Not shown does not yet mean hidden: before play the group has not touched the renderers.
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(trigger->Completed);
    manager->set_StateDirect(PlayState::Playing);
    Step();
    EXPECT_TRUE(group->get_IsShown());
    EXPECT_TRUE(WasReset());
    EXPECT_TRUE(renderer->enabled() && hiddenRenderer->enabled());
    // Shown already: nothing is reset again.
    MarkForReset();
    group->SetShown(true);
    EXPECT_TRUE(trigger->Completed);

    Ref<game::MenuPanel> panel = GameObject::Create("Pause panel")->AddComponent<game::MenuPanel>();
    game::MenuPanel::currentPanel = panel;
    Step();
    EXPECT_FALSE(group->get_IsShown());
    EXPECT_FALSE(renderer->enabled() || hiddenRenderer->enabled());
    EXPECT_TRUE(props->activeSelf());  // hiding leaves the root active
    // The mark made before the panel opened survives hiding; only the next showing clears it.
    EXPECT_TRUE(trigger->Completed);
    game::MenuPanel::currentPanel.reset();
    Step();
    EXPECT_TRUE(group->get_IsShown());
    EXPECT_TRUE(WasReset());
    EXPECT_TRUE(renderer->enabled());
    // Each change counts once.
    MarkForReset();
    Step(5);
    EXPECT_TRUE(trigger->Completed);
}

TEST_F(GameplayOnlyGroupTest, WithoutAGameManagerTheGroupHidesAndAnInactiveRootIsShownAgain) {
    // Paused counts as play here: with no menu panel open, the group shows.
    manager->set_StateDirect(PlayState::Paused);
    Step();
    ASSERT_TRUE(group->get_IsShown());
    Object::Destroy(manager->gameObject());
    Step(2);
    EXPECT_FALSE(group->get_IsShown());
    EXPECT_FALSE(renderer->enabled());
    // The root is switched off from outside, so SetShown has to activate it as well as enable the
    // renderers.
    props->SetActive(false);
    group->SetShown(true);
    EXPECT_TRUE(props->activeSelf());
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(GameplayOnlyGroupTest, AnObjectThatHidesWhileAnOverlayIsUpGoesWhenItStarts) {
    // The overlay is up before the object exists because the check comes when the object starts.
    // The second banner is a new object for the same reason.
    manager->set_OverlayShown(true);
    Ref<GameObject> a = GameObject::Create("Banner");
    a->AddComponent<game::HideWhenOverlayActive>();
    Step();
    EXPECT_FALSE(a->activeSelf());
    manager->set_OverlayShown(false);
    Ref<GameObject> b = GameObject::Create("Banner 2");
    b->AddComponent<game::HideWhenOverlayActive>();
    Step();
    EXPECT_TRUE(b->activeSelf());
}

// A booted game root, for its zone manager.
class HideOnDefaultLevelTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataDirectory(folder.path());
        game::Boot();
        zones = game::ZoneManager::Get();
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
        // the pointer unchecked.
        ASSERT_NE(zones, nullptr);
    }
    void TearDown() override {
        // The base teardown runs while the data directory still points at the folder, which is
        // deleted later, with the fixture itself.
        EngineTest::TearDown();
        Application::SetDataDirectory("");
    }
    testsupport::TempFolder folder;
    game::ZoneManager* zones = nullptr;
};

TEST_F(HideOnDefaultLevelTest, AnObjectGoesWhenItStartsOnTheDefaultLevelOnly) {
    // The default level's zone, whatever the table names.
    int defaultZone = -1;
    // The search stops at the first matching zone and leaves it set. If none matches, zone 999 is
    // the last one tried and the assertion below ends the test.
    for (; defaultZone < 1000; ++defaultZone) {
        zones->SetZone(defaultZone);
        if (zones->IsOnDefaultLevel()) break;
    }
    ASSERT_TRUE(zones->IsOnDefaultLevel());
    Ref<GameObject> a = GameObject::Create("Level name");
    a->AddComponent<game::HideOnDefaultLevel>();
    Step();
    EXPECT_FALSE(a->activeSelf());
    // This relies on the zone right after the first match not being on the default level too.
    zones->SetZone(defaultZone + 1);
    Ref<GameObject> b = GameObject::Create("Level name 2");
    b->AddComponent<game::HideOnDefaultLevel>();
    Step();
    EXPECT_TRUE(b->activeSelf());
}

}  // namespace
