/*
 * Checks the developer list screens for statistics, flags, game variables and checkpoints by
 * building small templates in code and reading back the texts painted on a test canvas. Templates
 * sit under a separate holder; a screen is given its template and container, and copies of the
 * template appear as rows once it is enabled. The statistics list runs on a second fixture, whose
 * root samples frames that the recorder files by level and object.
 */
#include "game/tools/DeveloperListScreens.h"

#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "game/frontend/menus/CanvasListSupport.h"
#include "game/frontend/menus/CheckpointZoneSupport.h"
#include "game/frontend/menus/MenuTestSupport.h"
#include "game/state/Checkpoint.h"
#include "game/state/GameStateVariables.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/ui/stack/StackScreen.h"

namespace {

using namespace menutest;
using canvastest::Box;
using canvastest::ButtonBox;
using canvastest::CanvasColour;
using canvastest::CanvasText;
using canvastest::CanvasTexts;
using canvastest::TextBox;

const Color kWhite(1, 1, 1, 1);
const Color kGreen(0, 1, 0, 1);
const Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
const Color kRed(1, 0, 0, 1);

using gametest::StatsRecord;

// A statistics row template: six texts named after the row's fields.
Ref<StatsTextPanel> StatsRowTemplate(const Ref<GameObject>& holder) {
    // The object names matter: the tests find a painted text by its name through CanvasText and
    // CanvasColour.
    const Ref<GameObject> go = Box(holder, "Stats row");
    const Ref<StatsTextPanel> panel = go->AddComponent<StatsTextPanel>();
    panel->titleText = TextBox(go, "title");
    panel->countText = TextBox(go, "count");
    panel->firstText = TextBox(go, "first");
    panel->secondText = TextBox(go, "second");
    panel->thirdText = TextBox(go, "third");
    panel->fourthText = TextBox(go, "fourth");
    return panel;
}

// The value is stored in the preferences under the type's name, so two components of this type
// share one value. Setting it once moves a group of two from 0 counted to 2.
class ListFlagA : public PrefsFlag {
    ENGINE_COMPONENT(ListFlagA, PrefsFlag)
public:
    int OnCleared() override { return 0; }
    int DefaultValue() const override { return 1; }
    int CountedValue() const override { return GetValue() != 0 ? 1 : 0; }
};

class DeveloperListScreensTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        canvas = canvastest::MakeCanvas();
        templates = canvastest::TemplateHolder();
    }
    // The teleport links and the preferences are global, so they would carry over into the next
    // test if they were left as set.
    void TearDown() override {
        DebugTeleport::links() = {};
        PlayerPrefs::DeleteAll();
        MenuTest::TearDown();
    }
    // A checkpoint list screen on the canvas, its button template under the holder.
    Ref<CheckpointListScreen> CheckpointList() {
        const Ref<GameObject> go = Box(canvas, "Checkpoints");
        const Ref<CheckpointListScreen> list = go->AddComponent<CheckpointListScreen>();
        const Ref<GameObject> button = Box(templates, "Checkpoint button");
        TextBox(button, "Checkpoint label");
        list->buttonPrefab = button->AddComponent<CheckpointButton>();
        list->buttonParent = Box(go, "Buttons")->transform();
        return list;
    }
    Ref<GameObject> canvas, templates;
};

TEST_F(DeveloperListScreensTest, StatsPanelColoursEachFractionAtItsThreshold) {
    // After the names, a record holds the total and the five counts A to E. The first fraction is
    // A + B, white at 0.98 and green at 0.99; the second is C (yellow), the third D and the fourth
    // E (both red). 1 in 10000 is enough to colour these three, 0.5 in 10000 is not. A total of 0
    // gives fractions of 0 and no colour.
    const struct {
        PlayStats record;
        Color first, second, third, fourth;
        std::string firstText;
    } cases[] = {
        {StatsRecord("L", "A", 100, 99, 0, 0, 0, 1), kGreen, kWhite, kWhite, kRed, ">=30: 0.99"},       // A + B = 0.99, E 0.01
        {StatsRecord("L", "B", 100, 70, 28, 0, 2, 0), kWhite, kWhite, kRed, kWhite, ">=30: 0.98"},
        {StatsRecord("L", "C", 10000, 9999, 0, 1, 0, 0), kGreen, kYellow, kWhite, kWhite, ">=30: 1.00"},  // C = 0.0001
        {StatsRecord("L", "D", 10000, 9998, 0, 0, 1, 1), kGreen, kWhite, kRed, kRed, ">=30: 1.00"},      // D = E = 0.0001
        {StatsRecord("L", "E", 20000, 19998, 0, 1, 1, 0), kGreen, kWhite, kWhite, kWhite, ">=30: 1.00"},  // each 0.00005
        {StatsRecord("L", "F", 0, 0, 0, 0, 0, 0), kWhite, kWhite, kWhite, kWhite, ">=30: 0.00"},
    };
    // Filling a copy leaves the template as it was. One panel takes all the records in turn, so a
    // colour left over from the previous record would show up as a failure.
    const Ref<StatsTextPanel> panel = Object::Instantiate(StatsRowTemplate(templates)).As<StatsTextPanel>();
    panel->transform()->SetParent(canvas->transform(), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.objectName);
        panel->Fill(c.record, "");
        EXPECT_EQ(CanvasText("title"), "L / " + c.record.objectName);
        EXPECT_EQ(CanvasText("count"), "frames " + std::to_string(c.record.total));
        EXPECT_EQ(CanvasText("first"), c.firstText);
        EXPECT_EQ(CanvasColour("first"), c.first);
        EXPECT_EQ(CanvasColour("second"), c.second);
        EXPECT_EQ(CanvasColour("third"), c.third);
        EXPECT_EQ(CanvasColour("fourth"), c.fourth);
    }
    panel->Fill(StatsRecord("L", "A", 4, 4, 0, 0, 0, 0), "All of it");
    EXPECT_EQ(CanvasText("title"), "All of it");
}

TEST_F(DeveloperListScreensTest, FlagRowsCountTheirGroupAndEnableTheButtonsThatChangeIt) {
    const Ref<GameObject> holder = Box(canvas, "Flag holder");
    const Ref<ListFlagA> first = Box(holder, "first flag")->AddComponent<ListFlagA>();
    // Same type as the first flag, so both fall into one group and the screen must show one row,
    // not two.
    Box(holder, "second flag")->AddComponent<ListFlagA>();
    const Ref<GameObject> screenObject = Box(canvas, "Flags");
    // Inactive until the row template and container are set, because enabling the screen builds
    // the rows.
    screenObject->SetActive(false);
    const Ref<PrefsFlagListScreen> screen = screenObject->AddComponent<PrefsFlagListScreen>();
    const Ref<GameObject> row = Box(templates, "Flag row");
    const Ref<PrefsFlagRow> rowTemplate = row->AddComponent<PrefsFlagRow>();
    rowTemplate->nameText = TextBox(row, "flag name");
    rowTemplate->countText = TextBox(row, "flag count");
    rowTemplate->clearButton = ButtonBox(row, "clear");
    rowTemplate->defaultButton = ButtonBox(row, "default");
    screen->rowPrefab = rowTemplate;
    screen->container = Box(screenObject, "Rows")->transform();
    screenObject->SetActive(true);
    Step();
    ASSERT_EQ(screen->container->transform()->childCount(), 1);
    const Ref<PrefsFlagRow> shown = screen->container->transform()->GetChild(0)->GetComponent<PrefsFlagRow>();
    EXPECT_EQ(shown->gameObject()->name(), "ListFlagA");
    EXPECT_EQ(CanvasText("flag name"), "ListFlagA");
    // S = N = 0: the first format with N; neither button does anything.
    EXPECT_EQ(CanvasText("flag count"), "none of 2");
    EXPECT_TRUE(shown->clearButton->interactable());  // 0 < 2: clearing is still allowed
    EXPECT_FALSE(shown->defaultButton->interactable());
    // A group change (one flag set elsewhere, then announced) refreshes the row.
    PlayerPrefs::SetInt("ListFlagA", 1);
    // The preference is written without going through the group, so Changed() is called to make
    // the row count again.
    shown->group->Changed();
    EXPECT_EQ(CanvasText("flag count"), "all 2");
    EXPECT_FALSE(shown->clearButton->interactable());
    EXPECT_TRUE(shown->defaultButton->interactable());
    // The buttons reach the group through their clicks.
    shown->clearButton->onClick().Invoke();
    EXPECT_EQ(CanvasText("flag count"), "none of 2");
    EXPECT_EQ(first->GetValue(), 0);
    shown->defaultButton->onClick().Invoke();
    EXPECT_EQ(CanvasText("flag count"), "all 2");
    // Built once: enabling again adds no rows.
    screenObject->SetActive(false);
    screenObject->SetActive(true);
    screen->Build();
    EXPECT_EQ(screen->container->transform()->childCount(), 1);
}

TEST_F(DeveloperListScreensTest, FlagRowsWithNoFlagCountedOfNoneLeaveBothButtonsInert) {
    const Ref<GameObject> row = Box(canvas, "Flag row");
    const Ref<PrefsFlagRow> view = row->AddComponent<PrefsFlagRow>();
    view->countText = TextBox(row, "flag count");
    view->clearButton = ButtonBox(row, "clear");
    view->defaultButton = ButtonBox(row, "default");
    // The group has a type but no members, so the count is 0 of 0. No name text is set on this
    // row, and filling it must cope with that.
    view->SetGroup(std::make_shared<PrefsFlagGroup>(&ListFlagA::StaticType(), std::vector<Ref<PrefsFlag>>{}));
    EXPECT_EQ(CanvasText("flag count"), "none of 0");
    EXPECT_FALSE(view->clearButton->interactable());
    EXPECT_FALSE(view->defaultButton->interactable());
}

TEST_F(DeveloperListScreensTest, GameVariablesAreListedByNameWithValueAndKind) {
    GameStateVariables* variables = GameStateVariables::FindInRoot();
    ASSERT_NE(variables, nullptr);
    for (const bool withVariables : {true, false}) {
        SCOPED_TRACE(withVariables);
        // Only the variables added below may be listed, so whatever the tables hold is dropped,
        // including those of the first round.
        variables->ClearTables();
        if (withVariables) {
            // Added in reverse order of name, so the sorted list differs from the order of
            // insertion. SetFloat takes its value last, the other two take it second.
            variables->SetInt("gate.open", 1, false);
            variables->SetFromText("bridge.name", "Old", false);
            variables->SetFloat("alpha.level", false, 0.5f);
        }
        const Ref<GameObject> go = Box(canvas, "Variables");
        go->SetActive(false);
        const Ref<GameVariableListScreen> screen = go->AddComponent<GameVariableListScreen>();
        const Ref<GameObject> row = Box(templates, "Variable row");
        const Ref<GameVariableRow> rowTemplate = row->AddComponent<GameVariableRow>();
        rowTemplate->nameText = TextBox(row, "name");
        rowTemplate->valueText = TextBox(row, "value");
        rowTemplate->kindText = TextBox(row, "kind");
        screen->rowPrefab = rowTemplate;
        screen->container = Box(go, "Rows")->transform();
        screen->loadingObject = TextBox(go, "Loading");
        // The loading text is given words so that it would turn up in CanvasTexts if the screen
        // failed to hide it.
        screen->loadingObject->GetComponent<Text>()->set_text("Loading...");
        const Ref<Scrollbar> bar = Box(go, "Scrollbar")->AddComponent<Scrollbar>();
        // Starts at 0, so that the 1 found later proves the screen moved it.
        bar->set_value(0.0f);
        go->SetActive(true);
        Step();
        if (withVariables) {
            EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"alpha.level", "0.5", "float", "bridge.name", "Old", "string",
                                                               "gate.open", "1", "integer"}));
        } else {
            EXPECT_EQ(screen->container->transform()->childCount(), 0);
            EXPECT_TRUE(CanvasTexts().empty());  // the loading text hides too
        }
        EXPECT_FLOAT_EQ(bar->value(), 1.0f);
        EXPECT_FALSE(screen->loadingObject->gameObject()->activeSelf());
        Object::DestroyImmediate(go);
    }
}

TEST_F(DeveloperListScreensTest, CheckpointListHasOneButtonPerCheckpointOfTheZoneInOrderBuiltOnce) {
    menutest::ZoneWithCheckpoints(1, {"Ridge", "Gate", "Brook"});
    const Ref<CheckpointListScreen> list = CheckpointList();
    Step();
    EXPECT_TRUE(list->isBuilt);
    // The expected order is neither the order given nor alphabetical, so keeping the input or
    // sorting by name would both fail.
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Gate", "Brook", "Ridge"}));
    EXPECT_EQ(list->buttonParent->GetChild(0)->gameObject()->name(), "Checkpoint00");
    EXPECT_EQ(list->buttonParent->GetChild(2)->gameObject()->name(), "Checkpoint02");
    list->gameObject()->SetActive(false);
    list->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(list->buttonParent->childCount(), 3);
}

TEST_F(DeveloperListScreensTest, AZoneWithoutCheckpointsGetsNoButton) {
    menutest::ZoneWithCheckpoints(2, {});
    const Ref<CheckpointListScreen> list = CheckpointList();
    Step();
    // An empty list still counts as built, so having no buttons is a finished result and not a
    // build that is still waiting.
    EXPECT_TRUE(list->isBuilt);
    EXPECT_EQ(list->buttonParent->childCount(), 0);
    EXPECT_TRUE(CanvasTexts().empty());
}

TEST_F(DeveloperListScreensTest, ACheckpointPressPutsBothCharactersAboveItResumesAndClearsTheStack) {
    menutest::ZoneWithCheckpoints(1, {"Ridge", "Gate", "Brook"});
    GameManager::links().checkCharacter = nullptr;  // plain objects stand in for the characters
    const Ref<GameObject> girl = GameObject::Create("Girl");
    const Ref<GameObject> fox = GameObject::Create("Fox");
    game->SetCharacter(CharacterId::Girl, girl);
    game->SetCharacter(CharacterId::Fox, fox);
    // The plain objects have no controller, so this link is replaced by one that does nothing;
    // TearDown resets it.
    DebugTeleport::links().settleController = [](const Ref<GameObject>&) {};
    // The pause page on the interface's stack.
    const Ref<GameObject> stackObject = Box(canvas, "Stack");
    ui->panelStack = stackObject->AddComponent<MenuPanelStack>();
    const Ref<StackScreen> page = Box(stackObject, "Page")->AddComponent<StackScreen>();
    ui->panelStack->Push(page.get(), PanelAnimation::None);
    const Ref<CheckpointListScreen> list = CheckpointList();
    // Placed under the page, so the list goes away with it when the stack is cleared.
    list->transform()->SetParent(page->transform(), false);
    Step();
    ASSERT_TRUE(game->IsPaused());
    const Ref<CheckpointButton> brook = list->buttonParent->GetChild(1)->GetComponent<CheckpointButton>();
    brook->onClick().Invoke();  // as a click or a submit runs it
    Step(2);
    EXPECT_EQ(girl->transform()->position(), Vector3(20.0f, 3.0f, 0.0f));
    EXPECT_EQ(fox->transform()->position(), Vector3(20.0f, 3.0f, 0.0f));
    EXPECT_FALSE(game->IsPaused());
    EXPECT_EQ(ui->panelStack->Count(), 0);
    // A handle tests false once its object is destroyed, so the page is gone and not merely
    // hidden.
    EXPECT_FALSE(page);
    EXPECT_TRUE(CanvasTexts().empty());
}

// ---- the statistics list, over a game root with the frame-rate sampler ----

class PlayStatsScreenTest : public gametest::DiagnosticsTest {
protected:
    // The recorder is added to the root that BootWithSampler sets up, so the boot has to come
    // first.
    void SetUp() override {
        DiagnosticsTest::SetUp();
        BootWithSampler();
        recorder = game::AddRootManager<FrameRateStatsRecorder>();
        canvas = canvastest::MakeCanvas();
        templates = canvastest::TemplateHolder();
    }
    // Runs the given number of frames at 1/60 s in the Playing state, then has the recorder file
    // them under the level and object.
    void Played(const std::string& level, const std::string& object, int frames) {
        Manager().set_StateDirect(game::PlayState::Playing);
        Step(frames, 1.0f / 60.0f);
        recorder->Record(level, object);
    }
    // Returned inactive, because enabling builds the rows from the records present at that moment;
    // a test records first and enables afterwards.
    Ref<PlayStatsScreen> Screen() {
        const Ref<GameObject> go = Box(canvas, "Statistics");
        go->SetActive(false);
        const Ref<PlayStatsScreen> screen = go->AddComponent<PlayStatsScreen>();
        screen->rowPrefab = StatsRowTemplate(templates);
        screen->rowParent = Box(go, "Rows")->transform();
        return screen;
    }
    static std::vector<std::string> RowNames(const Ref<PlayStatsScreen>& screen) {
        std::vector<std::string> names;
        for (const Ref<StatsTextPanel>& row : screen->rows) names.push_back(row ? row->gameObject()->name() : "(gone)");
        return names;
    }
    FrameRateStatsRecorder* recorder = nullptr;
    Ref<GameObject> canvas, templates;
};

TEST_F(PlayStatsScreenTest, RowsAreSortedByLevelThenObjectNumberedFromZeroWithTheTotalsLast) {
    ASSERT_NE(recorder, nullptr);
    // Recorded out of order; the numbers are given after sorting, so Cave gets 000 although it
    // came last.
    Played("Level2", "Gate", 4);
    Played("Level1", "Well", 4);
    Played("Level1", "Cave", 4);
    const Ref<PlayStatsScreen> screen = Screen();
    screen->gameObject()->SetActive(true);
    EXPECT_TRUE(screen->isBuilt);
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"000 Level1 / Cave", "001 Level1 / Well", "002 Level2 / Gate", "Totals"}));
    const std::vector<std::string> painted = CanvasTexts();
    // Four rows of six texts make 24. The totals row is the fourth, so its texts start at 3 x 6 =
    // 18 with the title, and 19 is its count.
    ASSERT_EQ(painted.size(), 24u);
    EXPECT_EQ(painted[0], "Level1 / Cave");
    EXPECT_EQ(painted[18], "All levels");
    // The totals row sums the records.
    const PlayStats totals = recorder->GetTotals();
    int summed = 0;
    for (const PlayStats& r : recorder->GetRecords()) summed += r.total;
    EXPECT_EQ(totals.total, summed);
    // Without this, a recorder that filed no frames would pass with 0 equal to 0.
    EXPECT_GT(summed, 0);
    EXPECT_EQ(painted[19], "frames " + std::to_string(summed));
}

TEST_F(PlayStatsScreenTest, DisablingClearsTheListAndEnablingRebuildsIt) {
    Played("Level1", "Well", 4);
    const Ref<PlayStatsScreen> screen = Screen();
    screen->gameObject()->SetActive(true);
    ASSERT_EQ(screen->rows.size(), 2u);
    const Ref<StatsTextPanel> firstRow = screen->rows[0];
    screen->gameObject()->SetActive(false);
    // The list is emptied at once; the row object is only checked after a frame, when its
    // destruction has gone through.
    EXPECT_TRUE(screen->rows.empty());
    EXPECT_FALSE(screen->isBuilt);
    Step();
    EXPECT_FALSE(firstRow);
    Played("Level1", "Ash", 4);
    screen->gameObject()->SetActive(true);
    // Ash sorts before Well, so the rebuild numbers Well 001 where it was 000 before. Three rows
    // of six texts make the 18 below; old rows left behind would raise it.
    EXPECT_EQ(RowNames(screen), (std::vector<std::string>{"000 Level1 / Ash", "001 Level1 / Well", "Totals"}));
    EXPECT_EQ(CanvasTexts().size(), 18u);
}

TEST_F(PlayStatsScreenTest, WithoutARecorderNothingIsBuilt) {
    game::GameRoot::get_Instance()->gameObject()->SetActive(false);
    // The recorder goes with the root, so the fixture's pointer must not be used after this. The
    // screen then stays unbuilt, unlike an empty checkpoint list, which counts as built.
    Object::DestroyImmediate(game::GameRoot::get_Instance()->gameObject());
    const Ref<PlayStatsScreen> screen = Screen();
    screen->gameObject()->SetActive(true);
    EXPECT_TRUE(screen->rows.empty());
    EXPECT_FALSE(screen->isBuilt);
}

}  // namespace
