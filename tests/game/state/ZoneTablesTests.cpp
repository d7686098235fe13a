/*
 * Checks how the level list, the zone and numbered-text tables and the zone graph read JSON, and
 * what they do with entries they cannot use. Files go into a temporary data folder and are then
 * loaded, either through the zone manager after MakeRoot or straight into a table or graph. Saved
 * tables and graphs are loaded into fresh objects, so the checks see only what the file carried.
 */
#include "game/state/ZoneTables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/state/ZoneGraph.h"
#include "game/state/ZoneManager.h"

namespace {

using namespace game;

class ZoneTablesTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Application::SetAssetsDirectory(temp.str());
        std::filesystem::create_directories(PlatformPaths::get_DataFolder());
    }
    // The stream is a temporary, so the file is closed and complete when the call returns, and an
    // existing file is overwritten.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    std::string Path(const std::string& name) const { return PlatformPaths::get_DataFolder() + name; }
};

TEST_F(ZoneTablesTest, TheLevelListKeepsLevelsInOrderAndTheLastTransitionEntry) {
    // The entries share the key "level", so the reader has to keep repeated keys apart. Two of the
    // four are transition levels; these are left out of the list, and only their build index is
    // looked at.
    Write(PlatformPaths::GetLevelListPath(), R"({
        "level": {"sceneName": "Meadow", "buildIndex": "2", "id": "7", "listed": true, "countsForProgress": true,
                  "itemList": "1,11", "titleText": "The meadow"},
        "level": {"sceneName": "Numeric", "buildIndex": 5, "id": "x"},
        "level": {"sceneName": "Transit", "buildIndex": "3", "transitionLevel": true},
        "level": {"sceneName": "Later transit", "buildIndex": "4", "transitionLevel": true}})");
    Write(PlatformPaths::GetZoneTablePath(), R"({"zone": {"id": "7", "name": "Meadow", "settingText": "dawn"},
        "zone": {"id": "9", "name": "Cave", "settingText": "dark", "default": true}})");
    MakeRoot();
    ZoneManager& zones = *ZoneManager::Get();
    ASSERT_EQ(zones.get_Levels().size(), 2u);
    const LevelRecord& meadow = zones.get_Levels()[0];
    EXPECT_EQ(meadow.sceneName, "Meadow");
    EXPECT_EQ(meadow.buildIndex, 2);
    EXPECT_TRUE(meadow.listedInLevelSelect);
    EXPECT_TRUE(meadow.countsForProgress);
    EXPECT_EQ(meadow.itemList, "1,11");
    EXPECT_EQ(meadow.titleText, "The meadow");
    EXPECT_EQ(zones.get_Levels()[1].buildIndex, 0) << "a numeric build index is no text";
    EXPECT_EQ(zones.get_Levels()[1].id, 0);
    EXPECT_EQ(zones.get_TransitionLevelIndex(), 4) << "the last transition entry wins";
    EXPECT_EQ(zones.GetBuildIndexByZoneId(7), 2);
    EXPECT_EQ(zones.GetBuildIndexByZoneId(8), -1);
    EXPECT_EQ(zones.GetZoneIdByListIndex(0), 7);
    EXPECT_EQ(zones.GetZoneIdByListIndex(2), -1);
    EXPECT_EQ(zones.FindLevelByZoneId(7), &zones.get_Levels()[0]);
    // The level found is the second one, whose build index became 0 because its value was not
    // text.
    ASSERT_NE(zones.GetLevelNameByBuildIndex(0), nullptr);
    EXPECT_EQ(*zones.GetLevelNameByBuildIndex(0), "0") << "no name text: the id's text";
    EXPECT_EQ(zones.GetLevelNameByBuildIndex(9), nullptr);
    EXPECT_EQ(zones.get_ZoneTable().GetDefaultZoneId(), 9);
    // No zone is current yet, so -1 is compared with the default id 9.
    EXPECT_FALSE(zones.IsOnDefaultLevel());
    zones.SetZone(9);
    EXPECT_TRUE(zones.IsOnDefaultLevel());
}

TEST_F(ZoneTablesTest, ZoneAndNumberedTablesReadStrictIdsAndRoundTrip) {
    struct Case {
        const char* text;
        bool loads;
        int count;
        int defaultId;
    } cases[] = {
        {R"({"zone": {"id": "1", "name": "A", "settingText": "a"}, "zone": {"id": "2", "name": "B", "settingText": "b"}})", true, 2, -1},
        {R"({"zone": {"id": "1", "name": "A", "settingText": "a"}, "zone": {"id": "0x2", "name": "B", "settingText": "b"}})", false, 0, -1},
        {R"({"zone": {"id": "3", "name": "A", "settingText": "a", "default": true}, "zone": 5, "zone": {"id": "4", "name": "no text"}})", true, 1, 3},
        {R"([{"id": "1"}])", true, 0, -1},
    };
    // A refused file and a skipped entry differ. The id "0x2" refuses the whole file and leaves
    // the table empty, though the first record was good. The number 5 and the record with no
    // settingText are passed over, so one record remains. A top-level array loads as zero records.
    for (const Case& c : cases) {
        Write(Path("zones.json"), c.text);
        ZoneRecordTable table;
        // The old record is there to show that a load replaces the contents: were it kept, the
        // count would be one higher and the default id could be 99.
        table.Add(std::make_shared<ZoneRecord>(99, "old", "", true));
        EXPECT_EQ(table.Load(Path("zones.json")), c.loads) << c.text;
        EXPECT_EQ(table.Count(), c.count) << c.text;
        EXPECT_EQ(table.GetDefaultZoneId(), c.defaultId) << c.text;
    }
    ZoneRecordTable kept;
    kept.Add(std::make_shared<ZoneRecord>(99, "old", "", true));
    EXPECT_FALSE(kept.Load(Path("missing.json")));
    EXPECT_EQ(kept.Count(), 1) << "a missing file leaves the table";

    ZoneRecordTable zones;
    zones.Add(std::make_shared<ZoneRecord>(5, "Meadow", "dawn", false));
    zones.Add(std::make_shared<ZoneRecord>(6, "Cave", "dark", true));
    ASSERT_TRUE(zones.Save(Path("out.json")));
    ZoneRecordTable again(Path("out.json"));
    ASSERT_EQ(again.Count(), 2);
    // FindById returns the base record, so the cast checks the kind as well; it is null for a
    // missing id.
    const auto cave = std::dynamic_pointer_cast<ZoneRecord>(again.FindById(6));
    ASSERT_TRUE(cave);
    EXPECT_EQ(cave->get_SettingText(), "dark");
    EXPECT_EQ(again.GetDefaultZoneId(), 6);

    NumberedTextTable texts;
    texts.Add(std::make_shared<NumberedTextRecord>(1, "one", "first", 12));
    texts.Add(std::make_shared<NumberedTextRecord>(2, "two", "second", -1));
    ASSERT_TRUE(texts.Save(Path("texts.json")));
    Write(Path("texts2.json"), R"({"t": {"id": "4", "name": "n", "text": "t", "number": "many"}})");
    NumberedTextTable read(Path("texts.json"));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<NumberedTextRecord>(read.FindById(1))->get_Number(), 12);
    EXPECT_EQ(std::dynamic_pointer_cast<NumberedTextRecord>(read.FindById(2))->get_Text(), "second");
    ASSERT_TRUE(read.Load(Path("texts2.json")));
    EXPECT_EQ(std::dynamic_pointer_cast<NumberedTextRecord>(read.FindById(4))->get_Number(), -1) << "unreadable number";
}

TEST_F(ZoneTablesTest, TheZoneGraphLinksRoundTripsAndKeepsNextIdAboveItsNodes) {
    ZoneGraph graph;
    ZoneGraphNode* a = graph.CreateNode();
    EXPECT_EQ(graph.get_SelectedId(), a->id);
    ZoneGraphNode* b = graph.CreateNode();
    b->number = 3;
    b->rect = Rect(1, 2, 3, 4);
    // LinkPending works in pairs: the first call remembers a node, the second links to it. The
    // same id twice uses up the pair and adds nothing, so the next call starts afresh.
    graph.LinkPending(0);
    graph.LinkPending(0);
    EXPECT_TRUE(graph.nodes[0].links.empty()) << "no link to itself";
    graph.LinkPending(0);
    graph.LinkPending(1);
    EXPECT_EQ(graph.nodes[0].links, std::vector<int>{1});
    EXPECT_EQ(graph.nodes[1].links, std::vector<int>{0});
    std::vector<ZoneGraphEdge> edges;
    graph.GetEdges(edges);
    ASSERT_EQ(edges.size(), 1u) << "a link both ways is one edge";
    EXPECT_TRUE(edges[0].Matches(1, 0));
    graph.Unlink(0, 1);
    EXPECT_TRUE(graph.nodes[1].links.empty());
    EXPECT_EQ(graph.nodes[0].links, std::vector<int>{1}) << "only b loses a";
    graph.nodes[0].text = "notes";

    ASSERT_TRUE(graph.Save(Path("graph.json")));
    ZoneGraph loaded(Path("graph.json"));
    ASSERT_EQ(loaded.nodes.size(), 2u);
    ZoneGraphNode* found = nullptr;
    ASSERT_TRUE(loaded.FindNodeByNumber(3, found));
    EXPECT_EQ(found->id, 1);
    // Rect(1, 2, 3, 4) is a position of 1, 2 and a size of 3 by 4.
    EXPECT_EQ(found->rect.width, 3.0f);
    EXPECT_EQ(found->rect.height, 4.0f);
    EXPECT_EQ(loaded.nodes[0].links, std::vector<int>{1});
    EXPECT_EQ(loaded.nodes[0].name, "Zone 0") << "names follow the ids";
    EXPECT_TRUE(loaded.nodes[0].text.empty()) << "texts are not stored";
    EXPECT_EQ(loaded.nodes[0].number, -1);

    // The higher id comes first, so nextId has to follow the greatest id read and not the last
    // one. The link 41.9 is cut down to 41, and nodes is keyed by id, which is why nodes[7] works
    // with two nodes.
    Write(Path("graph41.json"), R"({"zone": {"id": 41, "rect": [0, 0, 5, 5]}, "zone": {"id": 7, "rect": "none", "links": [41.9]}})");
    ZoneGraph high(Path("graph41.json"));
    EXPECT_GE(high.nextId, 42);
    EXPECT_EQ(high.nodes[7].links, std::vector<int>{41});
    EXPECT_EQ(high.nodes[7].rect.width, 0.0f) << "no array: zero box";

    // A graph refuses a top-level array, where a zone table accepts one and loads nothing.
    Write(Path("bad.json"), "[1, 2]");
    EXPECT_FALSE(high.Load(Path("bad.json")));
    EXPECT_EQ(high.nodes.size(), 2u) << "a refused file keeps the nodes";
    ZoneGraphNode* selected = nullptr;
    high.set_SelectedId(7);
    ASSERT_TRUE(high.TryGetSelected(selected));
    // The pointer refers to a node held by the graph and is not to be read after the removal. The
    // selected id then matches no node, so the lookup fails.
    high.RemoveNode(*selected);
    EXPECT_EQ(high.nodes.size(), 1u);
    EXPECT_FALSE(high.TryGetSelected(selected));
}

}  // namespace
