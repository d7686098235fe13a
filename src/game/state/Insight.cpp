/*
 * Keeps a lazily read catalogue shared by the whole run, and drives the presentation of one
 * insight. Awake provides the player, Show pauses sounds and raises a flag, and Update reacts to
 * that flag by starting, polling or stopping the clip. Close releases the sounds and destroys the
 * player.
 */
#include "game/state/Insight.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"
#include "game/presentation/cinematics/SubtitledClipPlayer.h"
#include "game/state/InsightVideoFile.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {

// Built on first call, so the list exists for whoever asks first, whatever the order in which
// static objects are initialised.
std::vector<InsightRecord>& Catalogue() {
    static std::vector<InsightRecord> list;
    return list;
}

// The catalogue belongs to one run of the game: a torn-down player takes it along, so the next
// run (a test, say) reads its own file.
const bool catalogueResetInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { Catalogue().clear(); });
    return true;
}();

}  // namespace

// Emptiness is the only sign of an unread catalogue, so a file that yields no entries is read
// again on each call. A reload changes the same list, so don't hold pointers to its records across
// one.
const std::vector<InsightRecord>& Insight::GetCatalogue() {
    if (Catalogue().empty()) LoadCatalogue();
    return Catalogue();
}

// Clearing waits for the loader's begin handler: a load that never begins keeps the former
// records.
void Insight::LoadCatalogue() {
    std::vector<InsightRecord>& list = Catalogue();
    JsonDataFile().Load(PlatformPaths::GetInsightCataloguePath(), JsonLoadBeginHandler([&list] { list.clear(); }),
                        JsonElementHandler([&list](const JSONObject& entry) {
                            InsightRecord record;
                            record.Id = JsonDataFile::GetString(&entry, kIdKey, "");
                            record.TitleKey = JsonDataFile::GetString(&entry, kTitleKeyKey, "");
                            record.ClipFile = JsonDataFile::GetString(&entry, kClipFileKey, "");
                            record.Name = JsonDataFile::GetString(&entry, kNameKey, "");
                            record.Extra = JsonDataFile::GetString(&entry, kExtraKey, "");
                            list.push_back(std::move(record));
                        }));
}

void Insight::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("color", color);
    r.Field("mediaPath", mediaPath);
    r.Field("clipFileName", clipFileName);
    r.Field("srtSubtitles", srtSubtitles);
    r.Field("timedTextSubtitles", timedTextSubtitles);
    r.Field("insightName", insightName);
    r.Field("isShowing", isShowing);
    r.Field("isStarted", isStarted);
    r.Field("player", player);
}

void Insight::Awake() {
    player = gameObject()->AddComponent<SubtitledClipPlayer>();
    if (!GetComponent<AudioSource>()) gameObject()->AddComponent<AudioSource>();
}

// The sounds paused here are released only by Close: a clip that ends or fails to start leaves
// them held until the creator closes the insight.
void Insight::Show(const Ref<SubtitleScreen>& overlay) {
    if (!gameObject()->activeInHierarchy()) return;
    for (const char* id : kPausedAudioIds) kits::audio::AudioController::PauseById(id);
    if (player) player->subtitleScreen = overlay;
    isShowing = true;
    DialogManager::SetSubtitleMode(true);
}

// Subtitles given by the creator win over the lookup by name. If "lantern" passes as a plain name,
// the resource is "Insights/Subtitles/lantern"; the result stays in the field for a later start.
bool Insight::StartPlayer() {
    if (!player) return false;
    // A menu creates its insights bare: they take the subtitles kept under their name. The name
    // comes from the catalogue, so only a plain one makes a resource path.
    if (!srtSubtitles && !timedTextSubtitles && InsightVideoFile::IsPlainName(insightName))
        srtSubtitles = Resources::Load<TextAsset>(kSubtitleFolder + insightName);
    player->timedTextAsset = timedTextSubtitles;
    player->srtAsset = srtSubtitles;
    player->insightObject = gameObject();
    player->insightName = insightName;
    try {
        return player->Play(mediaPath, clipFileName);
    } catch (const ArgumentException& fault) {
        // A clip name the player cannot read is a clip that does not start.
        Debug::Log(std::string("Insight: ") + fault.what());
        return false;
    }
}

void Insight::Update() {
    if (isShowing) {
        if (!isStarted) {
            // Set before the attempt, so a failed start isn't retried each frame and the next
            // Update enters the stop branch, which requires this flag.
            isStarted = true;
            if (StartPlayer()) DialogManager::SetSubtitleMode(true);
            else isShowing = false;  // stopped on the next frame
        }
        if (isStarted && player && player->IsFinished()) Finished(Ref<Insight>(this));
    } else if (isStarted) {
        if (player) player->Stop();
        DialogManager::SetSubtitleMode(false);
        isStarted = false;
    }
}

// Call this before deactivating the object, or the early return leaves the sounds paused.
// isStarted stays set here, so a following Update still runs its stop branch and clears it; that
// branch tests the player because it may be gone by then.
void Insight::Close() {
    if (!gameObject()->activeInHierarchy()) return;
    for (const char* id : kPausedAudioIds) kits::audio::AudioController::UnpauseById(id);
    if (player) player->Stop();
    DialogManager::SetSubtitleMode(false);
    isShowing = false;
    if (player) Object::Destroy(player);
}

float Insight::GetProgress() const { return player ? player->GetProgress() : 0.0f; }

}  // namespace game
