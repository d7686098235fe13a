// The menu pages the in-game interface opens, as the content ships them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object/Debug.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/frontend/ingame/FlagSelector.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "../../../engine/ui/UiTestSupport.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

// Fixture that puts a MenuPanelStack on the base fixture's canvas and opens shipped prefabs on it.
// The base SetUp has to run first, because the stack is added to the canvas object it provides.
class MenuPrefabTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        stack = canvasObject->AddComponent<MenuPanelStack>();
    }
    // A copy of the prefab under the canvas, pushed as an opener does, its fade over.
    template <class Screen>
    Ref<Screen> Open(const std::string& path) {
        // A path that yields no GameObject records a failure and returns an empty Ref. Open
        // returns a value, so it cannot use a fatal assertion itself; the caller's ASSERT_TRUE
        // ends the test instead.
        const Ref<GameObject> prefab = Assets::Load(path, &GameObject::StaticType()).As<GameObject>();
        EXPECT_TRUE(prefab) << path;
        if (!prefab) return Ref<Screen>();
        const Ref<GameObject> page = Object::Instantiate(prefab).As<GameObject>();
        page->transform()->SetParent(canvasObject->transform(), false);
        const Ref<Screen> screen = page->GetComponent<Screen>();
        EXPECT_TRUE(screen) << path;
        stack->Push(screen.get(), PanelAnimation::Both);
        // At 60 frames a second 40 frames last two thirds of a second, longer than the half-second
        // fade, so callers see the page at rest.
        Step(40);
        // An exception inside the page ends up in the log, not in the test, so the log is checked
        // for each page opened.
        EXPECT_EQ(testsupport::LoggedText(LogType::Exception), "") << path;
        return screen;
    }
    static std::vector<std::string> Texts() {
        // The list holds what was drawn at the last Build, so it is rebuilt for each query to
        // reflect changes made without a step.
        CanvasDrawList::Build();
        return CanvasDrawList::DrawnTexts();
    }
    static bool Painted(const std::string& text) {
        const std::vector<std::string> texts = Texts();
        // Matches a whole drawn text, so a label that is part of a longer text does not count.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Looks for the object's name, not the label it shows, and returns the first match below the
    // page or an empty Ref.
    static Ref<Button> ButtonNamed(const Ref<Component>& under, const std::string& name) {
        for (const Ref<Button>& b : under->gameObject()->GetComponentsInChildren<Button>())
            if (b->gameObject()->name() == name) return b;
        return Ref<Button>();
    }

    Ref<MenuPanelStack> stack;
};

TEST_F(MenuPrefabTest, ThePauseMenuShowsItsFourTabsWithTheFirstOn) {
    const Ref<MenuScreenBase> page = Open<MenuScreenBase>("prefabs/PauseMenu");
    ASSERT_TRUE(page);
    for (const char* text : {"Paused", "Resume", "Options", "Achievements", "Quit"}) EXPECT_TRUE(Painted(text)) << text;
    const Ref<FlagSelector> bar = page->GetComponentInChildren<FlagSelector>();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->toggles.size(), 4u);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    bar->Select(3);
    EXPECT_EQ(bar->SelectedIndex(), 3);
    // One Build serves both lookups, so the two rects describe the same moment. No frame passes
    // after Select(3), so the highlight has to move at once.
    CanvasDrawList::Build();
    const CanvasDrawCommand* highlight = CanvasDrawList::Find("Highlight");
    const CanvasDrawCommand* quit = CanvasDrawList::Find("Quit Tab");
    ASSERT_NE(highlight, nullptr);
    ASSERT_NE(quit, nullptr);
    EXPECT_NEAR(highlight->rect.center().x, quit->rect.center().x, 0.5f) << "the highlight sits under the Quit tab";
}

TEST_F(MenuPrefabTest, TheQuitDialogAnswersThroughItsButtons) {
    const Ref<ConfirmDialog> dialog = Open<ConfirmDialog>("prefabs/QuitDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Painted("Quit the game?"));
    int confirmed = 0, cancelled = 0;
    dialog->get_Confirmed().AddListener([&] { ++confirmed; });
    dialog->get_Cancelled().AddListener([&] { ++cancelled; });
    // Yes and No are clicked without a frame between them, so both reach the same dialog. The
    // first click settles the answer, and the second must raise neither event.
    ButtonNamed(dialog, "Yes")->onClick().Invoke();
    ButtonNamed(dialog, "No")->onClick().Invoke();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0) << "answered already";
}

TEST_F(MenuPrefabTest, ThePopupsCloseOnOk) {
    for (const auto& [path, message] : std::vector<std::pair<std::string, std::string>>{
             {"prefabs/AchievementsFailed", "Achievements are not available."},
             {"prefabs/ControllerRemoved", "A controller was disconnected."}}) {
        const Ref<MessagePopup> popup = Open<MessagePopup>(path);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(Painted(message)) << path;
        ButtonNamed(popup, "OK")->onClick().Invoke();
        Step(40);
        // A Ref tests false once its object is destroyed, so this shows that OK removed the popup
        // and did not merely hide it.
        EXPECT_FALSE(popup) << path;
        EXPECT_FALSE(Painted(message)) << path;
    }
}

TEST_F(MenuPrefabTest, TheLevelReadyScreenStartsLoading) {
    const Ref<LevelReadyScreen> screen = Open<LevelReadyScreen>("prefabs/LevelReady");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(Painted("Loading"));
    EXPECT_FALSE(Painted("Continue"));
    EXPECT_FALSE(Painted("New insights"));

    // The dots after the word step every half second of real time, paused too: one, two,
    // three and round again.
    Time::set_timeScale(0.0f);
    const auto dots = [] {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find("Loading Dots");
        return c ? c->text : std::string("(none)");
    };
    // The cycle has been running since Open, so the first sample may be any of the three texts. It
    // has no entry in changedAt, which is therefore one shorter than seen.
    std::vector<std::string> seen{dots()};
    std::vector<int> changedAt;
    // A change every 30 frames gives at least four changes in 130 frames, at worst at 30, 60, 90
    // and 120. With the first sample that makes the five entries asked for below.
    for (int frame = 1; frame <= 130; ++frame) {
        Step();
        if (dots() != seen.back()) {
            seen.push_back(dots());
            changedAt.push_back(frame);
        }
    }
    // Restored before the assertions, since a fatal one returns from the test and would leave the
    // time scale at zero.
    Time::set_timeScale(1.0f);
    ASSERT_GE(seen.size(), 5u);
    const std::vector<std::string> cycle{".", "..", "..."};
    // Finds where in the cycle the samples began. If seen[0] is "..", at becomes 1, so seen[1]
    // must be cycle[2], "...", and seen[2] wraps to cycle[0], ".".
    size_t at = 0;
    while (at < cycle.size() && cycle[at] != seen[0]) ++at;
    ASSERT_LT(at, cycle.size()) << "dots from the start: " << seen[0];
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[(at + i) % cycle.size()]) << i;
    // Compares the gaps between changes only, because the first change depends on how far the
    // current step had run when sampling began.
    for (size_t i = 1; i < changedAt.size(); ++i) EXPECT_NEAR(changedAt[i] - changedAt[i - 1], 30, 1) << "half a second apart";
}

}  // namespace
