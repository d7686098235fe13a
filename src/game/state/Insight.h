#pragma once
// The insight catalogue: every insight of the game, read from its JSON data file in file order,
// and the shape in which the save game reports an unlocked insight; and the component that
// presents one insight over a menu: it starts its clip player on the next frame, pauses the
// level's sounds, switches the subtitles to their insight mode and raises Finished each frame
// the player reports the clip done, until its creator closes it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Delegate.h"
#include "engine/scene/Resources.h"
#include "game/core/Prelude.h"

namespace game {

// One catalogue entry; a text missing from the file (or not a string) is empty.
class InsightRecord {
public:
    InsightRecord() = default;
    InsightRecord(std::string titleKey, std::string clipFile, std::string name, std::string extra, std::string id)
        : Id(std::move(id)), TitleKey(std::move(titleKey)), ClipFile(std::move(clipFile)), Name(std::move(name)),
          Extra(std::move(extra)) {}

    // The insight's identity in the save; the save keeps only ids that read as positive numbers.
    std::string Id;
    std::string TitleKey;
    std::string ClipFile;
    std::string Name;
    std::string Extra;
};

// What the save game manager reports of one unlocked insight.
class UnlockedInsightEntry {
public:
    std::string Id;
    // A file time (100-nanosecond ticks since 1601); 0 when unlocked without a time.
    int64_t UnlockTime = 0;
    // The greatest viewing progress stored (0..1); 0 while not viewed.
    float ViewedProgress = 0.0f;
};

class Insight;
class SubtitleScreen;
class SubtitledClipPlayer;
using InsightHandler = Delegate<void(Ref<Insight>)>;

class Insight : public MonoBehaviour {
    ENGINE_COMPONENT(Insight, MonoBehaviour)
public:
    // The sounds held while an insight shows (music of these ids too): the level's music, its
    // wind and the lantern's hum.
    static constexpr const char* kPausedAudioIds[] = {"music_demo", "amb_wind", "lantern_hum"};
    // Subtitles of an insight given none by its creator: the SubRip resource of its name here.
    static constexpr const char* kSubtitleFolder = "Insights/Subtitles/";

    // The catalogue file's keys (the id key is the level records' own).
    static constexpr const char* kIdKey = "id";
    static constexpr const char* kTitleKeyKey = "titleKey";
    static constexpr const char* kClipFileKey = "clipFile";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kExtraKey = "extra";

    // The catalogue, read first while it is empty.
    static const std::vector<InsightRecord>& GetCatalogue();
    // Reads the catalogue file again. An empty or missing file keeps the list as it is; a file
    // whose root is no object gives an empty catalogue.
    static void LoadCatalogue();

    void Reflect(Reflector& r) override;

    // Starts the presentation into the overlay; nothing on an inactive object.
    void Show(const Ref<SubtitleScreen>& overlay);
    // Ends it and removes the player; nothing on an inactive object.
    void Close();
    bool IsShowing() const { return isShowing; }
    bool get_IsStarted() const { return isStarted; }
    // The player's progress, 0 without a player.
    float GetProgress() const;
    Ref<SubtitledClipPlayer> get_Player() const { return player; }

    // ---- fields, in declared order ----
    Color color = Color(0, 0, 0, 0);
    std::string mediaPath;
    std::string clipFileName;
    Ref<TextAsset> srtSubtitles;
    Ref<TextAsset> timedTextSubtitles;
    std::string insightName;
    bool isShowing = false;
    bool isStarted = false;
    InsightRecord record;
    Ref<SubtitledClipPlayer> player;
    InsightHandler Finished;

protected:
    void Awake() override;
    void Update() override;

private:
    bool StartPlayer();
};

}  // namespace game
