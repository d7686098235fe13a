#pragma once
// Plays dialog with subtitles: holds the subtitle entries of the running voice, follows a time
// source and owns the two subtitle readers (SubRip text and XML timed text).
//
// Subtitle files are outside input. The readers never throw: a text they refuse gives no entries
// and, when asked for, the reason (with the line or element it was found at).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Reflection.h"
#include "engine/object/Delegate.h"
#include "game/core/GameEventArgs.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UILabel;
}
namespace kits::audio {
class AudioObject;
}

namespace game {

class SubtitledClipPlayer;
class DialogManager;

// The end of a dialog run. The manager raises it empty (no objects, both numbers 0): the run
// is not identified.
class DialogCompletedEventArgs : public GameEventArgs {
public:
    DialogCompletedEventArgs() : DialogIndex(0), LineIndex(0) {}
    DialogCompletedEventArgs(int dialogIndex, int lineIndex) : DialogIndex(dialogIndex), LineIndex(lineIndex) {}
    DialogCompletedEventArgs(Ref<Object> first, Ref<Object> second, int dialogIndex, int lineIndex)
        : First(std::move(first)), Second(std::move(second)), DialogIndex(dialogIndex), LineIndex(lineIndex) {}

    Ref<Object> First;
    Ref<Object> Second;
    int DialogIndex = -1;
    int LineIndex = -1;
};
// The name the level graph's dialog nodes were written against.
using DialogEventArgs = DialogCompletedEventArgs;

using DialogCompletedHandler = Delegate<void(DialogManager*, DialogCompletedEventArgs*)>;

struct SubtitleEntry {
    int64_t StartMs = 0;  // from the start of the voice
    int64_t EndMs = 0;
    std::string Text;     // may hold line breaks

    void Reflect(Reflector& r) {
        r.Field("StartMs", StartMs);
        r.Field("EndMs", EndMs);
        r.Field("Text", Text);
    }
    bool operator==(const SubtitleEntry&) const = default;
};

class DialogManager : public ManagerBase {
public:
    // The SubRip time line's separator and the start and end time of an entry that never shows
    // (its start clock has fewer than three fields).
    static constexpr const char* kSrtArrow = "-->";
    static constexpr int64_t kUnparsedTimeMs = -100;
    // Timed text: the language taken when the settings hold none, and the attributes of an entry.
    static constexpr const char* kDefaultLanguageCode = "en";
    static constexpr const char* kBeginAttribute = "begin";
    static constexpr const char* kEndAttribute = "end";

    DialogManager() = default;
    ~DialogManager() override;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;

    // Blocks of exactly four lines: index, "HH:MM:SS,mmm --> HH:MM:SS,mmm", one text line (a
    // localisation key, shown in the current language), blank. Lines after the last whole
    // block are ignored. A bad time, or a text without any whole block, gives no entries.
    static std::vector<SubtitleEntry> ParseSrt(std::string_view text, std::string* error = nullptr);
    // The entries of the language stored in the settings (the default language without one):
    // the elements selected for that language, their begin and end times "HH:MM:SS.mmm" and
    // their inner text. No save game manager or no settings storage gives no entries.
    static std::vector<SubtitleEntry> ParseTimedText(std::string_view xml, std::string* error = nullptr);
    // The same for a given language code.
    static std::vector<SubtitleEntry> ParseTimedText(std::string_view xml, const std::string& languageCode,
                                                     std::string* error);
    // Either format, told apart by the text: timed text is XML (its first mark, after a byte-order
    // mark and white space, is '<'), anything else is read as SubRip.
    static std::vector<SubtitleEntry> ParseSubtitles(std::string_view text, std::string* error = nullptr);
    // "HH:MM:SS.mmm" in milliseconds; the milliseconds field is a count (1.5 is 1005 ms).
    // ArgumentOutOfRangeException for a missing field, FormatException for one that is no number
    // or a time too large.
    static int64_t ParseTimestamp(std::string_view value);

    // The parts a subtitle resource name may carry that resource names do not (the assets and
    // resources folders, the file extensions), removed in this order.
    static constexpr std::array<const char*, 4> kCleanedTextParts = {"Assets/", "Resources/", ".xml", ".txt"};
    // Every occurrence of the cleaned parts removed.
    static std::string CleanText(std::string_view text);

    // Stops what runs, then follows the source (none: only stops) with a copy of the entries.
    void PlayWithTimeSource(const Ref<SubtitledClipPlayer>& source, std::span<const SubtitleEntry> entries = {});
    // Stops what runs, then follows the voice's play time with a copy of the entries; the end
    // of the voice completes the run (DialogCompleted).
    void PlayWithAudio(const Ref<kits::audio::AudioObject>& voice, std::span<const SubtitleEntry> entries = {});
    // Returns the voice to the audio kit's pool, forgets the time source and the entries and
    // empties the label. Raises nothing itself; a voice followed until now completes at the
    // next update.
    void Stop();
    // Follows the time source or the voice; raises DialogCompleted once the voice has ended.
    void OnUpdate() override;
    // Shows the first entry that covers the time (both ends inclusive), or empties the label.
    void ShowSubtitleAt(float seconds);

    const std::vector<SubtitleEntry>& get_Entries() const { return entries_; }
    Ref<SubtitledClipPlayer> get_TimeSource() const { return timeSource_; }
    Ref<kits::audio::AudioObject> get_Voice() const { return voice_; }
    bool get_WasPlaying() const { return wasPlaying_; }
    // Subtitles of insights (true) follow their own option.
    static void SetSubtitleMode(bool mode) { subtitleMode_ = mode; }
    static bool get_SubtitleMode() { return subtitleMode_; }
    // Lines are broken with this text; screens lower than kSmallScreenHeight show them on one line.
    static constexpr const char* kLineBreak = "\n";
    static constexpr const char* kSmallScreenLineBreak = " ";
    static constexpr int kSmallScreenHeight = 1000;
    Ref<kits::widgets::UILabel> get_Label() const { return label_; }
    void set_Label(const Ref<kits::widgets::UILabel>& label) { label_ = label; }

    // Raised when a dialog run ends, with empty arguments.
    DialogCompletedHandler Completed;
    // The same event under the name its first listeners use.
    DialogCompletedHandler& DialogCompleted = Completed;
    void RaiseDialogCompleted() {
        DialogCompletedEventArgs args;
        DialogCompletedHandler handlers = Completed;
        if (handlers) handlers(this, &args);
    }
    // Whether the game manager's quiet presentation is on (no game manager: off).
    static bool IsQuiet();
    // The stored language code when the game's language list holds it, else the default: the
    // code comes from the settings file, which is outside input.
    static std::string ListedLanguageOr(const std::string& code, const std::string& fallback);

private:
    std::vector<SubtitleEntry> entries_;
    Ref<SubtitledClipPlayer> timeSource_;
    void OnVoiceFinished(Ref<kits::audio::AudioObject> voice);
    // Forgets the voice and detaches from it; a voice still playing goes back to the pool.
    void ReleaseVoice(bool toPool);

    Ref<kits::audio::AudioObject> voice_;
    bool voiceEnded_ = false;
    bool wasPlaying_ = false;
    Ref<kits::widgets::UILabel> label_;
    static inline bool subtitleMode_ = false;
};

}  // namespace game
