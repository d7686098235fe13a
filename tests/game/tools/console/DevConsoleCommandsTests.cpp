// The console's own commands, run through their table entries (the console's restricted mode
// keeps most of them from typed lines; that gate is tested on its own).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/characters/vitals/TriggerVisualizers.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/PoseSnapshot.h"
#include "game/level/UtilityComponents.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/state/ZoneManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/console/SceneDump.h"
#include "game/core/DebugMarkers.h"
#include "game/fx/WireframeToggle.h"
#include "game/input/InputBindings.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/level/props/AttachedObjectList.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/CameraTargetSwitcher.h"
#include "game/presentation/camera/AvatarCameraMarker.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveEventListener.h"
#include "game/triggers/OnScreenHintTrigger.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using Lines = std::vector<std::string>;

// Builds a root, a console and a game manager with Girl and Fox at fixed positions, which the
// expected texts rely on. Tests call Run to get just the lines one command printed, and read the
// effect from the objects themselves.
class ConsoleCommandsTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Set before MakeRoot so that whatever the root reads from the assets folder comes from
        // the temporary one; the level fixture below puts its files there first.
        engine::Application::SetAssetsDirectory(temp.str());
        MakeRoot();
        console = DevConsole::get_Instance();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests use
        // console without checking it.
        ASSERT_NE(console, nullptr);
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        girl = gametest::MakeGirlObject("Girl");
        girl->transform()->set_position(Vector3(1.0f, 2.0f, 3.0f));
        fox = GameObject::Create("Fox");
        fox->transform()->set_position(Vector3(-4.0f, 0.5f, 0.0f));
        manager->SetCharacter(CharacterId::Girl, girl);
        manager->SetCharacter(CharacterId::Fox, fox);
    }
    void TearDown() override {
        // Time scale, vsync count and wind flag are static state changed by commands; left alone,
        // they would carry over into the next test.
        Time::set_timeScale(1.0f);
        QualitySettings::set_vSyncCount(0);
        WindManager::set_ConsoleFlag(false);
        PlatformTest::TearDown();
    }

    // Runs a command's handler on the line and answers the lines it printed.
    Lines Run(const std::string& line) {
        // The first word is the command's name and is used unchecked, so the line must hold at
        // least one word.
        const std::vector<std::string> words = DevConsole::SplitWords(line);
        const auto& commands = console->get_Commands();
        const auto it = std::find_if(commands.begin(), commands.end(), [&](const ConsoleCommandEntry& c) { return c.name == words[0]; });
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves with an empty result.
        EXPECT_NE(it, commands.end()) << words[0];
        if (it == commands.end()) return {};
        const std::size_t before = console->get_OutputLines().size();
        // Copied, so the call does not depend on the table entry while the command runs.
        const ConsoleCommandHandler handler = it->handler;
        handler(line, words);
        const auto& out = console->get_OutputLines();
        // min covers a command that shrinks the output: with 5 lines before and none after, a
        // start at 5 would lie past the end, while min(5, 0) gives an empty range.
        return Lines(out.begin() + static_cast<std::ptrdiff_t>(std::min(before, out.size())), out.end());
    }
    GameStateVariables& State() { return *testsupport::RootManager<GameStateVariables>(); }
    Ref<GameObject> Named(const std::string& name, const Vector3& at = Vector3::zero) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position(at);
        return go;
    }
    // The active avatar: an object with a main avatar component.
    Ref<GameObject> MakeAvatar() {
        const Ref<GameObject> go = GameObject::Create("Avatar");
        const Ref<PlayerAvatar> avatar = go->AddComponent<PlayerAvatar>();
        PlayerAvatarManager::Get()->SetMainAvatar(avatar);
        return go;
    }

    DevConsole* console = nullptr;
    Ref<GameManager> manager;
    Ref<GameObject> girl, fox;
};

TEST_F(ConsoleCommandsTest, TheTableHoldsEveryCommandInItsOrderWithItsOpenFlag) {
    const Lines order = {
        "help", "close", "echo", "reload", "quit", "girl_pos", "fox_pos", "avatar_pos", "respawn", "clear",
        "forget_disabled", "find", "find_state", "reactivate", "deactivate", "reactivate_all", "teleport", "shared_on",
        "shared_off", "load_first", "timescale", "set_state_int", "cameras", "targets", "lightmaps", "girl_lines",
        "fox_lines", "load_level", "load_scene", "levels", "dump_scene", "describe_state", "stats_on", "wind_flag",
        "wireframe", "vars", "set", "delayed", "wait", "exec", "pause", "watch", "build_id", "kill_girl", "damage",
        "disable_avatar", "poses", "girl_event", "bind", "bind_axis", "axis_scale", "axis_deadzone", "bind_note",
        "bind_clear", "bind_table", "input_threshold", "reset_input", "joysticks", "next_level", "colliders_on",
        "colliders_off", "triggers_on", "triggers_off", "hints_on", "hints_off", "input_service", "hide_fox", "show_fox",
        "clear_lowperf", "vsync", "fx_aa", "fx_bloom", "fx_glow", "fx_blur", "fx_vignette", "wind_particles",
        "fx_aa_mode", "achievements", "ach_signin", "ach_report", "ach_report_b", "counters", "ach_check", "loc",
        "display", "system"};
    ASSERT_EQ(order.size(), 86u);
    const std::set<std::string> open = {"help", "close", "echo", "quit", "girl_pos", "fox_pos", "avatar_pos", "clear",
                                        "load_first", "stats_on", "vars", "set", "wait", "exec", "build_id", "bind",
                                        "bind_axis", "axis_scale", "axis_deadzone", "bind_note", "bind_clear",
                                        "bind_table", "input_threshold", "reset_input", "vsync", "display", "system"};
    const auto& commands = console->get_Commands();
    // The table may hold further commands after these, but not fewer, since the loop indexes it by
    // the position in the list. ASSERT stops the test before an out-of-range access.
    ASSERT_GE(commands.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(commands[i].name, order[i]) << "#" << i + 1;
        // Compares in both directions: a name in the set must be open and one outside it must not.
        EXPECT_EQ(commands[i].open, open.count(order[i]) == 1) << order[i];
    }
    // The listing shows exactly the open ones, in that order.
    const Lines listed = Run("help");
    // 27 open commands and one heading make 28 lines. An open command registered behind the listed
    // 86 would break this count too.
    ASSERT_EQ(listed.size(), 1 + open.size());
    std::size_t k = 1;
    for (const std::string& name : order)
        if (open.count(name)) {
            // rfind with position 0 matches at the start only, so this is a prefix test. k starts
            // at 1 to step over the heading and advances just for open names.
            EXPECT_EQ(listed[k++].rfind("=" + name + " - ", 0), 0u) << name;
        }
}

TEST_F(ConsoleCommandsTest, TypedLinesRunOnlyOpenCommands) {
    // teleport is not open, so typing it must not print its result line, while girl_pos, which is
    // open, prints its one line.
    console->ExecuteLine("teleport Girl");
    console->ExecuteLine("girl_pos");
    const auto& out = console->get_OutputLines();
    EXPECT_EQ(std::count(out.begin(), out.end(), "teleport Fox -> Girl"), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), "(1.0, 2.0, 3.0)"), 1);
}

// Usage texts, refusals and plain reports: the lines a command prints for an argument list.
TEST_F(ConsoleCommandsTest, UsageRefusalAndReportLines) {
    struct Case {
        std::string line;
        std::size_t count;       // lines printed
        std::string firstLine;   // the first of them, when not empty
    };
    // Missing arguments, bad values and unknown keywords are answered differently: load_level
    // alone prints its usage, load_level x reports a failed load, and damage bear 5 prints
    // nothing.
    const std::vector<Case> cases = {
        {"girl_pos", 1, "(1.0, 2.0, 3.0)"},
        {"fox_pos", 1, "(-4.0, 0.5, 0.0)"},
        {"avatar_pos", 0, ""},  // no active avatar
        {"cameras", 7, "usage: cameras <keyword>"},
        {"cameras nothing", 0, ""},
        {"targets", 6, "usage: targets <keyword>"},
        {"targets list", 1, "No target points registered"},
        {"lightmaps", 3, "usage: lightmaps list"},
        {"lightmaps other", 0, ""},
        {"lightmaps list", 4, "Lightmaps:"},
        {"wireframe", 6, "usage: wireframe <mode>"},
        {"watch", 6, "usage: watch <keyword> [name]"},
        {"watch list", 1, "Nothing watched"},
        {"watch clear", 6, "usage: watch <keyword> [name]"},
        {"watch clear more", 0, ""},
        {"watch nonsense", 6, "usage: watch <keyword> [name]"},
        {"describe_state", 3, "usage: describe_state all"},
        {"describe_state other", 0, ""},
        {"joysticks", 3, "usage: joysticks list"},
        {"girl_event", 2, "usage: girl_event flag"},
        {"girl_event wave", 1, "No such event: wave"},
        {"damage", 2, "usage: damage girl|fox <amount>"},
        {"damage girl", 2, "usage: damage girl|fox <amount>"},
        {"damage bear 5", 0, ""},
        {"teleport", 0, ""},
        {"teleport Nowhere", 1, "Nowhere not found"},
        {"find", 0, ""},
        {"find_state", 1, "usage: find_state <text>"},
        {"find_state zz", 1, "No game state variables"},
        {"reactivate", 1, "Nothing deactivated"},
        {"reactivate_all", 0, ""},
        {"deactivate Nowhere", 0, ""},
        {"load_level", 1, "usage: load_level <index>"},
        {"load_level x", 1, "Load failed"},
        {"load_level 99", 1, "Load failed"},
        {"load_scene", 1, "usage: load_scene <name>"},
        {"delayed", 1, "usage: delayed <seconds>"},
        {"pause", 1, "usage: pause 0|1"},
        {"bind", 1, "usage: bind <key> <action> [scale]"},
        {"bind_axis x", 1, "usage: bind_axis <axis> <name>"},
        {"bind_note", 1, "Bindings: bind, bind_axis, axis_scale, axis_deadzone, bind_clear, bind_table"},
        {"bind_note more words", 1, "Bindings are saved from the controls page"},
        {"bind_table 3", 1, "table 3 is not 0, 1 or 2"},
        {"bind_table -1", 1, "table -1 is not 0, 1 or 2"},
        {"input_threshold", 1, "usage: input_threshold <value>"},
        {"wind_particles", 1, "usage: wind_particles <count>"},
        {"wind_particles 1 2", 1, "usage: wind_particles <count>"},
        {"fx_aa", 1, "usage: fx_aa 0|1"},
        {"fx_bloom 1 2", 1, "usage: fx_bloom 0|1"},
        {"fx_aa_mode", 1, "usage: fx_aa_mode 0|1|2"},
        {"ach_report", 1, "usage: ach_report <name>"},
        {"loc", 1, "usage: loc <key>"},
        {"loc some_key", 1, "some_key"},
        {"achievements", 18, "Achievements:"},
        {"build_id", 1, "build -1"},
        {"vsync", 2, "usage: vsync [0|1|2]"},
        {"display", 6, "Display:"},
        {"system", 7, "System:"},
        {"timescale", 1, "time scale 1"},
        {"poses", 2, "usage: poses [index]"},
        {"poses x", 0, ""},
        {"clear_lowperf", 1, "No save game manager"},
        {"input_service", 2, "Input service:"},
    };
    // The rows run in order against one fixture, so a new row must not disturb the state later
    // rows expect, such as the time scale of 1 or the empty deactivated list.
    for (const Case& c : cases) {
        const Lines out = Run(c.line);
        EXPECT_EQ(out.size(), c.count) << c.line;
        // The empty check on the output keeps front() off an empty list; a missing line has
        // already failed the count.
        if (!c.firstLine.empty() && !out.empty()) {
            EXPECT_EQ(out.front(), c.firstLine) << c.line;
        }
    }
}

TEST_F(ConsoleCommandsTest, ControllerLinesEndWithTheSeparatorEvenWithoutAController) {
    EXPECT_EQ(Run("girl_lines"), (Lines{"="}));
    EXPECT_EQ(Run("fox_lines"), (Lines{"="}));
}

TEST_F(ConsoleCommandsTest, DeactivateReactivateAndForget) {
    const Ref<GameObject> a = Named("Crate"), b = Named("Crate"), lamp = Named("Lamp");
    // Each run answers with one line for the name; after the second, both crates are inactive and
    // the list holds two entries.
    EXPECT_EQ(Run("deactivate Crate"), (Lines{"deactivated Crate"}));
    EXPECT_EQ(Run("deactivate \"Crate\""), (Lines{"deactivated Crate"}));  // quotes are dropped
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(Run("reactivate"), (Lines{"  deactivated: Crate", "  deactivated: Crate"}));
    // Both of the name come back and leave the list.
    EXPECT_EQ(Run("reactivate Crate"), (Lines{"reactivated Crate", "reactivated Crate"}));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_TRUE(console->get_DisabledObjects().empty());

    Run("deactivate Lamp");
    Run("forget_disabled");
    EXPECT_FALSE(lamp->activeSelf());  // forgotten, still inactive
    EXPECT_TRUE(console->get_DisabledObjects().empty());
    // The console's list no longer knows the lamp, so it is switched on by hand before being
    // deactivated and listed again.
    lamp->SetActive(true);
    Run("deactivate Lamp");
    EXPECT_EQ(Run("reactivate_all"), (Lines{"reactivated Lamp"}));
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_TRUE(console->get_DisabledObjects().empty());
}

TEST_F(ConsoleCommandsTest, ADestroyedListedObjectEndsReactivateAllAndKeepsTheList) {
    const Ref<GameObject> a = Named("A"), b = Named("B");
    Run("deactivate A");
    Run("deactivate B");
    Object::DestroyImmediate(a);
    // The destroyed object raises the exception before the list is emptied, so both entries are
    // still there afterwards, the dead one included.
    EXPECT_THROW(Run("reactivate_all"), MissingReferenceException);
    EXPECT_EQ(console->get_DisabledObjects().size(), 2u);
}

TEST_F(ConsoleCommandsTest, FindListsMatchesAndTeleportLiftsBothCharactersAboveTheTarget) {
    Named("Stone marker", Vector3(10.0f, 1.0f, 0.0f));
    EXPECT_EQ(Run("find marker"), (Lines{"  Stone marker=active", "found 1 for 'marker'"}));
    // find accepts a fragment, teleport wants the full name. The quote is dropped and the search
    // is for Stone, which does not equal Stone marker.
    EXPECT_EQ(Run("teleport \"Stone"), (Lines{"Stone not found"}));
    Named("Rock", Vector3(10.0f, 1.0f, 0.0f));
    EXPECT_EQ(Run("teleport Rock"), (Lines{"teleport Girl -> Rock", "teleport Fox -> Rock"}));
    // The target stands at height 1 and the characters land at 3, so teleport adds 2 to y. Both
    // end up at the same point.
    EXPECT_EQ(girl->transform()->position(), Vector3(10.0f, 3.0f, 0.0f));
    EXPECT_EQ(fox->transform()->position(), Vector3(10.0f, 3.0f, 0.0f));
}

TEST_F(ConsoleCommandsTest, KillAndDamageHitTheCharactersHealth) {
    const Ref<Health> girlHealth = girl->AddComponent<Health>();
    const Ref<Health> foxHealth = fox->AddComponent<Health>();
    // The command's hit is 100 strong, has type 2 and FlagB set, and names no source.
    Run("kill_girl");
    HealthHit hit = girlHealth->GetLastDamage();
    ASSERT_TRUE(hit.damage);
    EXPECT_EQ(hit.damage->Type, 2);
    EXPECT_TRUE(hit.damage->FlagB);
    EXPECT_FLOAT_EQ(hit.amount, 100.0f);
    EXPECT_FALSE(hit.source.IsSet());
    Run("damage fox 12.5");
    EXPECT_FLOAT_EQ(foxHealth->GetLastDamage().amount, 12.5f);
    // Read after the 12.5 hit, so that the comparison isolates the unparsable one.
    const float before = foxHealth->get_Current();
    Run("damage fox lots");  // unparsable: a hit of 0
    EXPECT_FLOAT_EQ(foxHealth->get_Current(), before);
}

TEST_F(ConsoleCommandsTest, HideAndShowFoxIncludeInactiveRenderersAndAttachedObjects) {
    const Ref<GameObject> child = GameObject::Create("Tail");
    child->transform()->SetParent(fox->transform());
    const Ref<MeshRenderer> tail = child->AddComponent<MeshRenderer>();
    // Being inactive, the tail would be missed by a search over active children, and its renderer
    // would stay enabled.
    child->SetActive(false);
    const Ref<GameObject> prop = GameObject::Create("Lantern");
    // The second entry holds an empty reference, which both commands must step over.
    fox->AddComponent<AttachedObjectList>()->entries = {{prop}, {Ref<GameObject>()}};
    Run("hide_fox");
    EXPECT_FALSE(tail->enabled());
    EXPECT_FALSE(prop->activeSelf());
    Run("show_fox");
    EXPECT_TRUE(tail->enabled());
    EXPECT_TRUE(prop->activeSelf());
    // With the registered fox destroyed, the command must end quietly instead of throwing.
    Object::DestroyImmediate(fox);
    EXPECT_TRUE(Run("hide_fox").empty());
}

TEST_F(ConsoleCommandsTest, GameStateVariableCommands) {
    struct Case {
        std::string line;
        int value;
    };
    // The rows build on each other: once a is 5, the row with a surplus argument shows that the
    // command writes 0 instead of leaving 5. An unparsable value gives 0 as well.
    for (const Case& c : std::vector<Case>{{"set_state_int a", 0}, {"set_state_int a 5", 5}, {"set_state_int a 5 6", 0},
                                           {"set_state_int a x", 0}}) {
        EXPECT_EQ(Run(c.line), (Lines{"a := " + std::to_string(c.value)})) << c.line;
        EXPECT_EQ(State().GetString("a"), std::to_string(c.value)) << c.line;
    }
    Run("set_state_int door_open 1");
    EXPECT_EQ(Run("find_state door"), (Lines{"  door_open : integer = 1"}));
    // Variables exist by now and none matches, so nothing is printed; with no variables at all,
    // the same search answers with a line of its own.
    EXPECT_TRUE(Run("find_state zz").empty());
    EXPECT_EQ(Run("describe_state all").size(), 1u);  // one text of several lines

    Run("watch add a");
    Run("watch add door_open");
    Run("watch remove a");
    // An unknown keyword must change nothing: with a removed again, door_open is the one name
    // left.
    Run("watch other x");
    EXPECT_EQ(Run("watch list"), (Lines{"1 watched", "  door_open"}));
    Run("watch clear");
    EXPECT_TRUE(State().GetTrackedNames().empty());
}

TEST_F(ConsoleCommandsTest, SetStateIntNeedsAGame) {
    Object::DestroyImmediate(manager->gameObject());
    GameManager::set_Instance(Ref<GameManager>());
    EXPECT_EQ(Run("set_state_int a 1"), (Lines{"No game"}));
    EXPECT_EQ(Run("find_state a"), (Lines{"No game"}));
}

TEST_F(ConsoleCommandsTest, SetStateIntNotifiesOnlyOnChange) {
    int changes = 0;
    State().changed = [&](const std::string&) { ++changes; };
    // The writes are 3, 3 and 4. The first creates the value and counts as a change, the second
    // repeats it and does not, the third does: two calls.
    Run("set_state_int a 3");
    Run("set_state_int a 3");
    Run("set_state_int a 4");
    EXPECT_EQ(changes, 2);
}

TEST_F(ConsoleCommandsTest, TimeScaleParsesStrictlyAndAFaultLeavesTheScale) {
    EXPECT_EQ(Run("timescale 0.5"), (Lines{"time scale set to 0.5"}));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // A handler's exception passes straight through Run. Trailing text as in 2x is refused too,
    // unlike in damage, where an unparsable amount becomes 0, and the scale of 0.5 set above
    // stays.
    EXPECT_THROW(Run("timescale fast"), FormatException);
    EXPECT_THROW(Run("timescale 2x"), FormatException);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(ConsoleCommandsTest, WaitAndDelayedMessage) {
    Run("wait 0");
    EXPECT_LE(console->get_WaitFrame(), Time::frameCount());
    Run("wait x");
    // An unreadable count puts the wait at the current frame, so it holds nothing back.
    EXPECT_EQ(console->get_WaitFrame(), Time::frameCount());
    // A line behind a wait runs on the frame that reaches it, not before.
    console->ExecuteScriptLine("wait 3;echo after");
    // One frame is less than the wait of 3, so the line is still held; the four frames that follow
    // bring the total to 5, past the wait.
    Step(1);
    const auto seen = [&] {
        const auto& out = console->get_OutputLines();
        return std::count(out.begin(), out.end(), "echo after") > 0;
    };
    EXPECT_FALSE(seen());
    Step(4);
    EXPECT_TRUE(seen());

    Run("delayed soon");  // unparsable: one second
    // 50 frames of 0.01 s are half a second, short of the one-second delay. The 60 after them make
    // 1.1 s, and a count of exactly 1 shows that the message has not been repeated.
    Step(50, 0.01f);
    // A reference to the console's own lines, so the second count also sees what the later frames
    // add.
    const auto& out = console->get_OutputLines();
    EXPECT_EQ(std::count(out.begin(), out.end(), "Delayed message"), 0);
    Step(60, 0.01f);
    EXPECT_EQ(std::count(out.begin(), out.end(), "Delayed message"), 1);
}

TEST_F(ConsoleCommandsTest, GameManagerSwitches) {
    Run("shared_on");
    EXPECT_TRUE(manager->get_SharedControl());
    Run("shared_off");
    EXPECT_FALSE(manager->get_SharedControl());
    Run("stats_on");
    EXPECT_TRUE(manager->get_StatisticsOverlayEnabled());
    // wind_flag takes no argument and flips the flag, so two runs return it to its start;
    // shared_on and shared_off each set a fixed value.
    Run("wind_flag");
    EXPECT_TRUE(WindManager::get_ConsoleFlag());
    Run("wind_flag");
    EXPECT_FALSE(WindManager::get_ConsoleFlag());
}

TEST_F(ConsoleCommandsTest, ColliderVisualisersSkipTriggersAndLayerFour) {
    const Ref<GameObject> wall = Named("Wall");
    wall->AddComponent<BoxCollider>();
    const Ref<GameObject> zone = Named("Zone");
    zone->AddComponent<BoxCollider>()->set_isTrigger(true);
    const Ref<GameObject> water = Named("Water");
    water->set_layer(4);
    water->AddComponent<BoxCollider>();
    Run("colliders_on");
    Step();
    // A second run must not stack another visualizer on the wall. The frames between let a removal
    // take effect before the components are counted.
    Run("colliders_on");
    Step();
    EXPECT_EQ(wall->GetComponents<VolumeBoxVisualizer>().size(), 1u);
    EXPECT_TRUE(zone->GetComponents<VolumeBoxVisualizer>().empty());
    EXPECT_TRUE(water->GetComponents<VolumeBoxVisualizer>().empty());
    Run("colliders_off");
    Step();
    EXPECT_TRUE(wall->GetComponents<VolumeBoxVisualizer>().empty());
}

TEST_F(ConsoleCommandsTest, HintTriggersFlipFlagBAndAddAViewEachTime) {
    const Ref<GameObject> hintObject = Named("Hint");
    hintObject->AddComponent<BoxCollider>()->set_isTrigger(true);
    const Ref<OnScreenHintTrigger> hint = hintObject->AddComponent<OnScreenHintTrigger>();
    Run("hints_on");
    EXPECT_TRUE(manager->get_FlagB());
    // The flag is flipped, not set, so a second hints_on turns it off again while still adding a
    // view: flag false, two views.
    Run("hints_on");
    EXPECT_FALSE(manager->get_FlagB());
    const auto views = hintObject->GetComponents<TriggerBoxVisualizer>();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(views[0]->get_WatchedTrigger().SameHandle(hint));
    Run("hints_off");
    Step();
    EXPECT_TRUE(hintObject->GetComponents<TriggerBoxVisualizer>().empty());

    Run("triggers_on");
    Step();
    // Unlike hints_on, a repeated triggers_on leaves one visualizer on the object.
    Run("triggers_on");
    Step();
    EXPECT_EQ(hintObject->GetComponents<BoxColliderVisualizer>().size(), 1u);
    Run("triggers_off");
    Step();
    EXPECT_TRUE(hintObject->GetComponents<BoxColliderVisualizer>().empty());
}

TEST_F(ConsoleCommandsTest, WireframeModesAndImageEffectToggles) {
    const Ref<GameObject> avatar = MakeAvatar();
    const Ref<GameObject> eye = GameObject::Create("Eye");
    eye->transform()->SetParent(avatar->transform());
    eye->AddComponent<Camera>();
    const Ref<AntialiasingEffect> aa = eye->AddComponent<AntialiasingEffect>();
    const Ref<GameObject> second = GameObject::Create("Second");
    second->transform()->SetParent(avatar->transform());
    second->AddComponent<AvatarCameraMarker>();
    const auto count = [](const Ref<GameObject>& go) { return go->GetComponents<WireframeToggle>().size(); };

    // The argument picks the object that gets the toggle: 2 the avatar itself, 1 the child with
    // the camera, 3 the child with the marker. A run also removes the toggle of the one before,
    // and 7 does no more than that.
    Run("wireframe 2");
    Step();
    Run("wireframe 2");
    Step();
    EXPECT_EQ(count(avatar), 1u);  // the first run's is gone
    Run("wireframe 1");
    Step();
    EXPECT_EQ(count(avatar), 0u);
    EXPECT_EQ(count(eye), 1u);
    Run("wireframe 3");
    Step();
    EXPECT_EQ(count(eye), 0u);
    EXPECT_EQ(count(second), 1u);
    Run("wireframe 7");
    Step();
    EXPECT_EQ(count(second), 0u);

    EXPECT_EQ(Run("fx_aa 0"), (Lines{"antialiasing False"}));
    EXPECT_FALSE(aa->enabled());
    EXPECT_EQ(Run("fx_aa 5"), (Lines{"antialiasing True"}));  // clamped to 1
    EXPECT_TRUE(aa->enabled());
    EXPECT_TRUE(Run("fx_bloom 1").empty());  // no such effect under the avatar
    struct Mode {
        const char* arg;
        AntialiasingMode mode;
    };
    for (const Mode& m : {Mode{"0", AntialiasingMode::FXAA1PresetB}, Mode{"1", AntialiasingMode::FXAA2},
                          Mode{"2", AntialiasingMode::NFAA}, Mode{"x", AntialiasingMode::FXAA1PresetB}}) {
        Run(std::string("fx_aa_mode ") + m.arg);
        EXPECT_EQ(aa->mode, m.mode) << m.arg;
    }
    Run("fx_aa_mode 9");  // clamped to the last mode, which none of the three is
    EXPECT_EQ(aa->mode, AntialiasingMode::FXAA1PresetB);
}

TEST_F(ConsoleCommandsTest, CamerasListingOverlayAndReset) {
    const Ref<GameObject> avatar = MakeAvatar();
    const Ref<GameObject> child = GameObject::Create("Rig");
    child->transform()->SetParent(avatar->transform());
    child->AddComponent<Camera>();
    EXPECT_EQ(Run("cameras list"), (Lines{"avatar Avatar=active", "  child Rig=active"}));
    // list names the avatar and its child with their active state; cameras names the object that
    // carries the Camera, here Rig.
    EXPECT_EQ(Run("cameras cameras"), (Lines{"avatar Rig"}));
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    Run("cameras overlay");
    EXPECT_TRUE(avatars->get_ShowCameraList());
    Run("cameras overlay");
    EXPECT_FALSE(avatars->get_ShowCameraList());
    Run("cameras reset");
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Run("avatar_pos"), (Lines{"(0.0, 0.0, 0.0)"}));
}

TEST_F(ConsoleCommandsTest, DisableAvatarBehavioursByClassNameFragment) {
    const Ref<GameObject> avatar = MakeAvatar();
    const Ref<WindManager> wind = avatar->AddComponent<WindManager>();       // no fragment
    // The class name contains Camera, one of the fragments the command looks for, and that
    // fragment heads the printed line.
    const Ref<CameraTargetSwitcher> ducker = avatar->AddComponent<CameraTargetSwitcher>();
    const Lines out = Run("disable_avatar");
    EXPECT_TRUE(wind->enabled());
    EXPECT_FALSE(ducker->enabled());
    EXPECT_EQ(std::count(out.begin(), out.end(), "disabled Camera: CameraTargetSwitcher"), 1);
    PlayerAvatarManager::Get()->SetMainAvatar(Ref<PlayerAvatar>());
    // Clearing the main avatar is paired with switching its object off; the expected answer is for
    // no registered and no active avatar.
    avatar->SetActive(false);
    EXPECT_EQ(Run("disable_avatar"), (Lines{"No avatar"}));
}

TEST_F(ConsoleCommandsTest, PoseSnapshotsByIndex) {
    const Ref<GameObject> go = Named("Bridge");
    const Ref<PoseSnapshot> pose = go->AddComponent<PoseSnapshot>();
    // The index is written before the frame that starts the component. The captured pose is the
    // origin, since the object moves after that frame.
    Reflection::SetField(*pose, "index", Json(2));
    Step();  // its start captures the pose
    go->transform()->set_position(Vector3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(Run("poses"), (Lines{"usage: poses [index]", "  restores every pose snapshot of the index", "index 2 name Bridge"}));
    // Neither 3 nor the -1 from x equals index 2, so the object must stay where it was moved.
    Run("poses 3");
    Run("poses x");  // -1: nothing
    EXPECT_EQ(go->transform()->position(), Vector3(5.0f, 5.0f, 5.0f));
    Run("poses 2");
    EXPECT_EQ(go->transform()->position(), Vector3::zero);
}

TEST_F(ConsoleCommandsTest, InputBindingCommandsActOnTheActiveTable) {
    InputManager* input = InputWrapper::get_InputManager();
    ASSERT_NE(input, nullptr);
    InputDevice& device = input->get_ButtonTable();
    EXPECT_EQ(Run("bind_table"), (Lines{"active table: Primary"}));
    EXPECT_EQ(Run("bind_table 2"), (Lines{"active table now: Tertiary"}));
    EXPECT_EQ(device.get_ActiveTable(), 2);
    // 7 is out of range, so table 2 stays active and the binding commands below act on it.
    Run("bind_table 7");
    EXPECT_EQ(device.get_ActiveTable(), 2);
    // Emptied first, so the key found for Jump can come from the bind line alone.
    Run("bind_clear");
    Run("bind Space Jump");
    EXPECT_NE(device.KeyForAction(InputNames::ParseAction("Jump")), 0);
    Run("input_threshold 0.4");
    EXPECT_FLOAT_EQ(InputWrapper::get_ActivityThreshold(), 0.4f);
    // The threshold is static and not among the values this fixture's TearDown names, so the test
    // sets it again itself.
    InputWrapper::set_ActivityThreshold(0.25f);
    EXPECT_EQ(Run("reset_input"), (Lines{"Input reset"}));
}

TEST_F(ConsoleCommandsTest, VsyncClampsAndWindParticlesCap) {
    // The count is held between 0 and 2: 5 becomes 2 and -3 becomes 0. x comes after 1, so its 0
    // is written, not left over.
    for (const auto& [arg, count] : std::vector<std::pair<std::string, int>>{{"5", 2}, {"-3", 0}, {"1", 1}, {"x", 0}}) {
        Run("vsync " + arg);
        EXPECT_EQ(QualitySettings::vSyncCount(), count) << arg;
    }
    const Ref<GameObject> go = Named("Wind");
    const Ref<WindManager> wind = go->AddComponent<WindManager>();
    const Ref<ParticleSystem> leaves = go->AddComponent<ParticleSystem>();
    // The leaves are put in the wind manager's list, through which the cap is meant to reach them;
    // a negative count becomes 0.
    wind->particleSystems.push_back(leaves);
    EXPECT_EQ(Run("wind_particles -5"), (Lines{"wind particles 0"}));
    EXPECT_EQ(leaves->maxParticles(), 0);
    Run("wind_particles 40");
    EXPECT_EQ(leaves->maxParticles(), 40);
}

TEST_F(ConsoleCommandsTest, CountersListTheCountedEventIds) {
    SaveEventListener* listener = SaveEventListener::Get();
    ASSERT_NE(listener, nullptr);
    listener->SetCount(5, 2);
    listener->Increment(40);  // outside 4 to 32
    listener->Increment(int(StatisticId::GirlDeaths));
    // Id 5 carries its count of 2 and one increment makes GirlDeaths 1; id 40 adds no line.
    EXPECT_EQ(Run("counters"), (Lines{"[OtherControllerUsed = 2", "[GirlDeaths = 1"}));
}

TEST_F(ConsoleCommandsTest, PauseFollowsTheArgument) {
    manager->SetState(PlayState::Playing);
    Run("pause 1");
    EXPECT_TRUE(manager->IsPaused());
    Run("pause 0");
    EXPECT_FALSE(manager->IsPaused());
}

TEST_F(ConsoleCommandsTest, SceneReportListsObjectsComponentsAndFields) {
    const Ref<GameObject> go = Named("Signpost", Vector3(1.0f, 0.0f, 0.0f));
    go->AddComponent<BoxCollider>();
    const Ref<Health> health = go->AddComponent<Health>();
    // A disabled component is marked in the report; the collider, left as created, has nothing
    // after its colon.
    health->set_enabled(false);
    Run("dump_scene");
    const std::string text = File::ReadAllText(engine::Application::dataPath() + "/" + SceneDump::kFileName);
    // Counted after the report was written, so no object may be created or destroyed in between if
    // the first line is to match.
    const std::size_t objects = Object::FindObjectsOfType<GameObject>().size();
    EXPECT_EQ(text.rfind(std::to_string(objects) + " game objects\n", 0), 0u);
    EXPECT_NE(text.find("Signpost @ (1.0, 0.0, 0.0)\n"), std::string::npos);
    EXPECT_NE(text.find("  + Health : disabled\n"), std::string::npos);
    EXPECT_NE(text.find("    - int maximum = 100\n"), std::string::npos);
    EXPECT_NE(text.find("  + BoxCollider : \n"), std::string::npos);
    EXPECT_NE(text.find("[0]\n"), std::string::npos);
    // The file is replaced, not appended to.
    Object::DestroyImmediate(go);
    Run("dump_scene");
    EXPECT_EQ(File::ReadAllText(engine::Application::dataPath() + "/" + SceneDump::kFileName).find("Signpost"), std::string::npos);
}

}  // namespace

namespace {

using namespace game;

// Two scenes in the build and the level list naming them: zone 1 is build index 0, zone 2 build
// index 1. Loads are held until activated; the developer switch lets them in by themselves.
class ConsoleLevelCommandsTest : public ConsoleCommandsTest {
protected:
    // The build list, scenes and level list must be on disk before the base SetUp, which points
    // the assets folder at them and makes the root.
    void SetUp() override {
        File::WriteAllText(temp.str() + "/build.json", R"({"scenes": ["scenes/One.scene.json", "scenes/Two.scene.json"]})");
        std::filesystem::create_directories(temp.str() + "/scenes");
        for (const char* name : {"One", "Two"})
            File::WriteAllText(temp.str() + "/scenes/" + name + ".scene.json", std::string(R"({"name": ")") + name + R"(", "objects": []})");
        std::filesystem::create_directories(temp.str() + "/Data");
        // The key level appears twice in one object and both entries count; a reader that keeps
        // one value per key would lose a zone. The numbers are written as strings.
        File::WriteAllText(temp.str() + "/Data/Levels.json", R"({"level": {"sceneName": "One", "buildIndex": "0", "id": "1"},
                                                               "level": {"sceneName": "Two", "buildIndex": "1", "id": "2"}})");
        ConsoleCommandsTest::SetUp();
    }
    // Gives up after 10 frames, so a held load ends the loop as well. It checks nothing itself;
    // the caller has to assert the loaded level.
    void StepUntilLoaded(int index) {
        for (int i = 0; i < 10 && Application::loadedLevel() != index; ++i) Step();
    }
};

TEST_F(ConsoleLevelCommandsTest, ListLoadAndStepThroughTheLevels) {
    EXPECT_EQ(Run("levels"), (Lines{"level 1: build index 0, One", "level 2: build index 1, Two"}));
    EXPECT_TRUE(Run("next_level").empty());  // no current zone yet
    // The argument is a build index, not a zone: 1 starts loading Two. Success prints nothing, and
    // while that load is pending a further one is refused.
    EXPECT_TRUE(Run("load_level 1").empty());
    EXPECT_EQ(Run("load_level 0"), (Lines{"Load failed"})) << "one level change at a time";
    StepUntilLoaded(1);
    EXPECT_EQ(Application::loadedLevel(), -1) << "held until activated";
    ZoneManager::Get()->ActivatePendingLevel();
    StepUntilLoaded(1);
    EXPECT_EQ(Application::loadedLevel(), 1);
    // From here on loads activate by themselves, so the steps below need no ActivatePendingLevel.
    console->AddVariable(FeatureQuery::kDevelopmentSwitchName, GameVariable::CreateInt(1, false));
    ZoneManager::Get()->SetZone(2);
    EXPECT_EQ(Run("next_level"), (Lines{"Next level: zone 2 at list position 1 (build index 1)"}));  // after the last: build index 0
    StepUntilLoaded(0);
    EXPECT_EQ(Application::loadedLevel(), 0);
    ZoneManager::Get()->SetZone(1);
    // Zone 1 sits at position 0 and has a successor, so a second line names position 1 and its
    // build index; the wrap from zone 2 printed no such line.
    EXPECT_EQ(Run("next_level"), (Lines{"Next level: zone 1 at list position 0 (build index 0)", "Loading list position 1: build index 1"}));
    StepUntilLoaded(1);
    EXPECT_EQ(Application::loadedLevel(), 1);
    // The build holds indices 0 and 1, so 2 is refused and level 1 stays loaded.
    EXPECT_EQ(Run("load_level 2"), (Lines{"Load failed"}));
    EXPECT_EQ(Application::loadedLevel(), 1);
}

}  // namespace
