/*
 * Runs a cinematic timeline frame by frame and records which entries fire and in which frame.
 * SetUp attaches a recorder to the timeline's event, AddTrack fills the track list, and Frames
 * advances the time and the frame counter together, so expected results read as name and frame
 * number. Entries fire only after Play, and those on a named track also need TriggerTrack. The
 * last two tests turn to editing the lists and to starting without a call to Play.
 */
#include "game/presentation/cinematics/CinematicTimelineObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Time.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/CharacterId.h"
#include "game/core/GameManager.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/platform/PlatformTestSupport.h"

namespace {

using namespace game;

struct Fired {
    std::string name;
    int frame;
    bool operator==(const Fired&) const = default;
};

// Lets the test framework print a failed comparison as names and frames.
std::ostream& operator<<(std::ostream& os, const Fired& f) { return os << "{" << f.name << " @" << f.frame << "}"; }

// A timeline on its own object whose events are recorded with the frame they came in; frames
// are a quarter second, so that entry times land exactly on frames.
class CinematicTimelineTest : public gametest::PlatformTest {
protected:
    // A quarter has an exact binary value, so sums of frames carry no rounding and an entry at 0.5
    // is met exactly after two of them.
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        PlatformTest::SetUp();
        timeline = GameObject::Create("Timeline")->AddComponent<CinematicTimelineObject>();
        timeline->TimelineEvent += CinematicTimelineObjectHandler([this](CinematicTimelineObject* sender, CinematicTimelineEventArgs* args) {
            EXPECT_EQ(sender, timeline.get());
            fired.push_back({args->Name, frames});
        });
    }
    CinematicTimelineTrack& AddTrack(const std::string& name, std::vector<std::pair<const char*, float>> entries) {
        // The reference points into the track list, so it should be used before the next track is
        // added; later code goes back through Tracks by index.
        CinematicTimelineTrack& track = timeline->Tracks.emplace_back();
        track.Name = name;
        for (const auto& [entry, time] : entries) track.AddEntry(CinematicTimelineKeyEntry(entry, time));
        return track;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the step, so an event raised during the first frame is recorded as
            // frame 1.
            ++frames;
            Step(1, kFrame);
        }
    }

    Ref<CinematicTimelineObject> timeline;
    std::vector<Fired> fired;
    int frames = 0;
};

TEST_F(CinematicTimelineTest, AnEntryDueExactlyNowFiresTheNextFrame) {
    AddTrack("", {{"gate", 0.5f}});
    // One frame passes before Play and adds nothing to the elapsed time. Frames 2 and 3 bring it
    // to 0.5, and frame 4, at 0.75, is the first past the entry.
    Frames(1);
    timeline->Play();
    Frames(2);
    EXPECT_FLOAT_EQ(timeline->get_Elapsed(), 0.5f);
    EXPECT_TRUE(fired.empty()) << "due means strictly passed";
    Frames(1);
    EXPECT_EQ(fired, (std::vector<Fired>{{"gate", 4}}));
    Frames(8);
    EXPECT_EQ(fired.size(), 1u) << "an entry fires once";
}

TEST_F(CinematicTimelineTest, DueEntriesOfOneTrackFireOneAFrameAndOfTwoTracksTogether) {
    // All three entries are due in the first frame, at 0.25, yet a track fires one a frame. The
    // list order decides and not the time, so a3 at 0.0 comes last.
    AddTrack("", {{"a1", 0.1f}, {"a2", 0.2f}, {"a3", 0.0f}});
    AddTrack("", {{"b1", 0.1f}});
    timeline->Play();
    Frames(3);
    // List order within a track, track order within a frame.
    EXPECT_EQ(fired, (std::vector<Fired>{{"a1", 1}, {"b1", 1}, {"a2", 2}, {"a3", 3}}));
}

TEST_F(CinematicTimelineTest, ANamedTrackIsTimedFromItsTrigger) {
    CinematicTimelineTrack& named = AddTrack("door", {{"open", 1.5f}});
    EXPECT_FALSE(named.IsActive());
    EXPECT_EQ(named.get_Label(), std::string(CinematicTimelineTrack::kLabelNamePrefix) + "door" +
                                     CinematicTimelineTrack::kLabelNameSuffix);
    AddTrack("", {});
    // The unnamed track counts as active at once, the named one not before its trigger.
    EXPECT_EQ(timeline->ActiveTrackCount(), 1);
    timeline->Play();
    Frames(16);
    EXPECT_FLOAT_EQ(timeline->get_Elapsed(), 4.0f);
    EXPECT_TRUE(fired.empty()) << "a named track waits for its trigger";
    // Triggered at 4.0, the entry at 1.5 is due at 5.5. That is reached exactly in frame 22, so it
    // fires in frame 23.
    timeline->TriggerTrack("door");
    EXPECT_FLOAT_EQ(timeline->Tracks[0].StartTime, 4.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(timeline->get_Elapsed(), 5.5f);
    EXPECT_TRUE(fired.empty());
    Frames(1);
    EXPECT_EQ(fired, (std::vector<Fired>{{"open", 23}}));
}

TEST_F(CinematicTimelineTest, AnEmptyTimelineLastsOneSecond) {
    // The duration is the longest track plus one second: 0 + 1 here, and 2 + 1 = 3 once the late
    // entry is added.
    EXPECT_FLOAT_EQ(timeline->get_Duration(), 1.0f);
    timeline->Play();
    Frames(3);
    EXPECT_FALSE(timeline->get_IsFinished());
    // The fourth frame reaches 1.0 exactly and already finishes the timeline, whereas an entry has
    // to be strictly passed.
    Frames(1);
    EXPECT_TRUE(timeline->get_IsFinished());
    EXPECT_TRUE(timeline->get_IsPlaying()) << "finished, it plays on for tracks triggered later";

    AddTrack("", {{"late", 2.0f}});
    EXPECT_FLOAT_EQ(timeline->get_Duration(), 3.0f);
}

TEST_F(CinematicTimelineTest, AReplayAfterAResetFiresTheEntriesAgain) {
    AddTrack("", {{"cue", 0.1f}});
    AddTrack("door", {{"open", 0.1f}});
    timeline->Play();
    timeline->TriggerTrack("door");
    Frames(2);
    EXPECT_EQ(fired.size(), 2u);

    timeline->Stop();
    timeline->Play();
    Frames(2);
    EXPECT_EQ(fired.size(), 2u) << "a plain replay keeps the fired entries fired";

    // ResetState makes the entries ready to fire again and also takes back the trigger. Played
    // again without it, the unnamed track fires its cue in frame 5 while the door track stays
    // silent.
    timeline->ResetState();
    EXPECT_FALSE(timeline->get_IsPlaying());
    EXPECT_FALSE(timeline->Tracks[1].Triggered) << "the named track waits for its trigger again";
    timeline->Play();
    Frames(2);
    EXPECT_EQ(fired, (std::vector<Fired>{{"cue", 1}, {"open", 1}, {"cue", 5}}));
}

TEST_F(CinematicTimelineTest, TheTimeScaleOptionResetsTheScaleBeforeTheEvent) {
    AddTrack("", {{"slow", 0.1f}});
    timeline->ResetTimeScaleOnEntry = true;
    int callbacks = 0;
    timeline->EntryCallback += Delegate<void()>([&] { ++callbacks; });
    timeline->TimelineEvent += CinematicTimelineObjectHandler([&](CinematicTimelineObject*, CinematicTimelineEventArgs*) {
        // The order within one entry is fixed: first the time scale goes back to 1, then
        // EntryCallback runs, then TimelineEvent.
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(callbacks, 1);
    });
    timeline->Play();
    // Even at half speed a frame is worth 0.125 s, which is past the entry at 0.1.
    Time::set_timeScale(0.5f);
    Frames(2);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CinematicTimelineTest, ListOperationsIgnoreIndicesOutOfRange) {
    for (const char* name : {"a", "b", "c"}) timeline->AddName(name);
    timeline->AddName("a");
    EXPECT_EQ(timeline->Names, (std::vector<std::string>{"a", "b", "c"}));
    // The first name cannot go up nor the last one down, and an unknown name or index leaves the
    // list as it is.
    timeline->MoveNameUp(0);
    timeline->MoveNameDown(2);
    timeline->MoveNameUp(std::string("absent"));
    timeline->RemoveNameAt(7);
    EXPECT_EQ(timeline->Names, (std::vector<std::string>{"a", "b", "c"}));
    // Moving a down gives b, a, c; moving index 2 up then gives b, c, a.
    timeline->MoveNameDown(std::string("a"));
    timeline->MoveNameUp(2);
    EXPECT_EQ(timeline->Names, (std::vector<std::string>{"b", "c", "a"}));
    // The index names the slot to leave out: c itself sits in slot 1, so seen from there it is not
    // used elsewhere, but from slot 0 it is.
    EXPECT_FALSE(timeline->IsNameUsedElsewhere("c", 1));
    EXPECT_TRUE(timeline->IsNameUsedElsewhere("c", 0));

    CinematicTimelineTrack& track = AddTrack("", {{"x", 2.0f}, {"y", 3.0f}});
    track.RemoveEntry(&track.Entries[1]);
    EXPECT_FLOAT_EQ(track.Length, 3.0f) << "only RecalculateLength lowers the length";
    track.RecalculateLength();
    EXPECT_FLOAT_EQ(track.Length, 2.0f);
    timeline->RenameEntries("x", "z");
    EXPECT_EQ(track.Entries[0].Label(), "z");

    AddTrack("second", {});
    // With two tracks these four calls all point outside the list or past an end, so order and
    // count stay.
    timeline->MoveTrackUp(0);
    timeline->MoveTrackDown(1);
    timeline->RemoveTrackAt(-1);
    timeline->RemoveTrackAt(2);
    ASSERT_EQ(timeline->TrackCount(), 2);
    EXPECT_EQ(timeline->Tracks[0].Name, "");
    timeline->MoveTrackDown(0);
    EXPECT_EQ(timeline->Tracks[0].Name, "second");
    timeline->AddTrack(timeline->Tracks[0]);
    EXPECT_EQ(timeline->TrackCount(), 2) << "a track already in the list is not added again";
}

// Play-on-start waits until the characters that have spawn points are in, then plays and sets
// the linked cause-and-effect system running.
TEST_F(CinematicTimelineTest, PlayOnStartWaitsForBothCharactersAndStartsTheLinkedSystem) {
    MakeRoot();
    const Ref<GameManager> manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
    const Ref<CauseAndEffectSystem> system = timeline->AddLinkedSystem();
    EXPECT_EQ(timeline->LinkedSystem, system);
    timeline->PlayOnStart = true;
    AddTrack("", {{"cue", 0.1f}});
    // Anchors are registered for both characters, so the timeline has to wait for both; with the
    // girl alone four frames pass without a start.
    for (int id : {CharacterId::Girl, CharacterId::Fox})
        manager->RegisterAnchor(id, GameObject::Create("Spawn " + std::to_string(id)));
    manager->SetCharacter(CharacterId::Girl, gametest::MakeGirlObject());
    Frames(4);
    EXPECT_FALSE(timeline->get_IsPlaying()) << "the fox is not in yet";
    EXPECT_FALSE(system->IsRunning());

    manager->SetCharacter(CharacterId::Fox, GameObject::Create("Fox"));
    Frames(1);
    EXPECT_TRUE(timeline->get_IsPlaying());
    EXPECT_TRUE(timeline->get_AutoStarted());
    EXPECT_TRUE(system->IsRunning());
    Frames(1);
    EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
