/*
 * Turns subtitle text, either SubRip or timed-text XML, into timed entries and shows the one due
 * now on a label. The parsers that return entries report a failure by logging it and returning
 * none, with the reason in the optional error string. Playback takes its clock from a voice or a
 * clip player; OnUpdate reads that clock and hands it to ShowSubtitleAt. Both Play methods call
 * Stop first, so a new dialog replaces the old one, and a voice that ends leads to Stop and then
 * to the completion event.
 */
#include "game/presentation/cinematics/DialogManager.h"

#include <array>
#include <charconv>
#include <exception>

#include <pugixml.hpp>

#include "engine/object/Exception.h"
#include "engine/io/Device.h"
#include "game/core/GameManager.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/QuietMode.h"
#include "game/data/LocalisationManager.h"
#include "game/presentation/cinematics/SubtitledClipPlayer.h"
#include "game/core/DebugLog.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/core/InterfacePort.h"
#include "game/core/Singleton.h"
#include "game/state/SaveGameManager.h"
#include "kits/audio/AudioObject.h"
#include "kits/widgets/UILabel.h"

namespace game {

namespace {

// Timed-text exporters declare these namespaces; the element and attribute names are matched
// without them.
constexpr std::array<std::string_view, 3> kRemovedFromTimedText = {
    R"( xmlns="http://www.w3.org/ns/ttml")",
    R"( xmlns:tts="http://www.w3.org/ns/ttml#styling")",
    R"( xmlns:ttm="http://www.w3.org/ns/ttml#metadata")",
};
// The entries of one language. The code comes from the settings file, so it is passed as a
// variable and never becomes part of the expression.
constexpr const char* kTimedTextSelect = "//div[@xml:lang = $lang]/p";
// Must stay the same as the name after the $ in kTimedTextSelect, or the query has no value for
// its variable.
constexpr const char* kLanguageVariable = "lang";

// Unlike std::isspace this does not depend on the locale and accepts every char value, including
// UTF-8 bytes that are negative where char is signed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A short, printable excerpt of a value for an error message.
std::string Quote(std::string_view value) {
    constexpr std::size_t kMax = 40;
    std::string out = "'";
    for (std::size_t i = 0; i < value.size() && i < kMax; ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        // Control bytes become '?', so a quoted value cannot break the log message over several
        // lines.
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (value.size() > kMax) out += "...";
    return out + "'";
}

// Every piece between the separators, empty ones included (string.Split).
template <class Sep>
std::vector<std::string_view> Split(std::string_view s, Sep separator, std::size_t separatorSize) {
    // "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so callers may read
    // parts[0] unchecked. The pieces are views into the caller's text and must not outlive it. The
    // separator must not be empty, or the search would never move on.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = s.find(separator); at != std::string_view::npos; at = s.find(separator, start)) {
        parts.push_back(s.substr(start, at - start));
        start = at + separatorSize;
    }
    parts.push_back(s.substr(start));
    return parts;
}
std::vector<std::string_view> Split(std::string_view s, char separator) { return Split(s, separator, 1); }
std::vector<std::string_view> Split(std::string_view s, std::string_view separator) {
    return Split(s, separator, separator.size());
}

// A decimal field; white space around it is allowed, a sign is not.
int64_t ParseField(std::string_view field) {
    const std::string_view digits = Trim(field);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars would accept a minus sign, so the first character is checked as well: " 042 "
    // gives 42, while "-5", "4x" and an empty field are refused.
    const bool startsWithDigit = !digits.empty() && digits.front() >= '0' && digits.front() <= '9';
    if (!startsWithDigit || end != digits.data() + digits.size()) throw FormatException(Quote(field) + " is not a number");
    // On overflow from_chars still consumes all the digits, so the check above passes and just the
    // error code tells that the number did not fit.
    if (ec == std::errc::result_out_of_range) throw FormatException(Quote(field) + " is too large");
    return value;
}

// h, m and s from the clock's first three fields and the milliseconds count.
int64_t ComposeMs(const std::vector<std::string_view>& clock, std::string_view ms) {
    // The caller must have made sure of three clock fields; further ones are ignored. 01:02:03
    // with 450 gives 3600000 + 120000 + 3000 + 450 = 3723450.
    const int64_t parts[4] = {ParseField(clock[0]), ParseField(clock[1]), ParseField(clock[2]), ParseField(ms)};
    constexpr int64_t kScale[4] = {3600000, 60000, 1000, 1};
    int64_t total = 0;
    for (int i = 0; i < 4; ++i) {
        int64_t scaled = 0;
        // Signed overflow would be undefined, so both the product and the sum go through the
        // checked built-ins.
        if (__builtin_mul_overflow(parts[i], kScale[i], &scaled) || __builtin_add_overflow(total, scaled, &total))
            throw FormatException("the time is too large");
    }
    return total;
}

// One "HH:MM:SS,mmm" time of a SubRip time line, all four fields required.
int64_t ParseSrtTime(std::string_view part, const char* which) {
    const std::vector<std::string_view> fields = Split(part, ',');
    const std::vector<std::string_view> clock = Split(fields[0], ':');
    if (clock.size() < 3)
        throw ArgumentOutOfRangeException(std::string("the ") + which + " time " + Quote(part) +
                                          " needs hours, minutes and seconds");
    if (fields.size() < 2)
        throw ArgumentOutOfRangeException(std::string("the ") + which + " time " + Quote(part) + " has no milliseconds");
    return ComposeMs(clock, fields[1]);
}

// Both in milliseconds.
struct SrtTimes {
    int64_t start;
    int64_t end;
};

// A start clock with fewer than three fields costs just this entry its times. Any later problem,
// such as a missing end time or a field that is not a number, throws and makes ParseSrt refuse the
// whole text.
SrtTimes ParseSrtTimeLine(std::string_view line) {
    const std::vector<std::string_view> parts = Split(line, std::string_view(DialogManager::kSrtArrow));
    const std::vector<std::string_view> startFields = Split(parts[0], ',');
    if (Split(startFields[0], ':').size() < 3) {
        // Kept, but at a time no clock reaches.
        DebugLog::Log("DialogManager: unreadable subtitle time " + std::string(line));
        return {DialogManager::kUnparsedTimeMs, DialogManager::kUnparsedTimeMs};
    }
    const int64_t start = ParseSrtTime(parts[0], "start");
    if (parts.size() < 2)
        throw ArgumentOutOfRangeException("the time line " + Quote(line) + " has no end time (expected 'HH:MM:SS,mmm " +
                                          DialogManager::kSrtArrow + " HH:MM:SS,mmm')");
    return {start, ParseSrtTime(parts[1], "end")};
}

// Calls `onLine(index, line)` for every line; "\r\n", "\r" and "\n" all end one.
template <class F>
void ForEachLine(std::string_view text, F&& onLine) {
    std::size_t index = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        onLine(index++, text.substr(start, i - start));
        // The "\n" of a "\r\n" pair is skipped here; counted as a line of its own it would shift
        // the four-line blocks that ParseSrt tells apart by index.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // The rest is reported even when it is empty. A text that ends in a line break right after its
    // last subtitle thus still gets the fourth line that completes the block.
    onLine(index, text.substr(start));
}

// The text with every occurrence of `removed` taken out, in one pass.
std::string WithoutAll(std::string_view text, std::string_view removed) {
    std::string out;
    out.reserve(text.size());
    // The joined result is not searched again: taking "ab" out of "aabb" leaves "ab". The part to
    // remove must not be empty, because the position would then stand still.
    std::size_t start = 0;
    for (std::size_t at = text.find(removed); at != std::string_view::npos; at = text.find(removed, start)) {
        out += text.substr(start, at - start);
        start = at + removed.size();
    }
    out += text.substr(start);
    return out;
}

// Returns the empty list so that a parser can log, set the reason and leave in a single return
// statement.
std::vector<SubtitleEntry> Refuse(std::string* error, const std::string& reason) {
    DebugLog::Log("DialogManager: subtitles refused: " + reason);
    if (error != nullptr) *error = reason;
    return {};
}

// The element's text and that of everything inside it, in document order (its inner text).
// `budget` bounds the work of all elements together: selected elements that nest inside one
// another would otherwise copy the same text once per level.
bool AppendInnerText(const pugi::xml_node& element, std::string& out, std::size_t& budget) {
    // Walks the tree with a loop instead of recursion, so deeply nested markup does not use up the
    // stack. An element without children adds nothing and succeeds.
    for (pugi::xml_node node = element.first_child(); node;) {
        if (budget == 0) return false;
        // Each node costs 1 and its text costs its length in bytes.
        --budget;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            const std::string_view value = node.value();
            if (value.size() > budget) return false;
            budget -= value.size();
            out += value;
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != element && !node.next_sibling()) node = node.parent();
        // Back at the starting element the subtree is done; going on would take in the text of its
        // siblings.
        if (node == element) break;
        node = node.next_sibling();
    }
    return true;
}

}  // namespace

// Differs from the SubRip times in the '.' before the milliseconds: "00:00:12.500" gives 12500.
// Throws on a malformed value, which ParseTimedText turns into a refusal.
int64_t DialogManager::ParseTimestamp(std::string_view value) {
    const std::vector<std::string_view> parts = Split(value, '.');
    const std::vector<std::string_view> clock = Split(parts[0], ':');
    if (clock.size() < 3) throw ArgumentOutOfRangeException("the time " + Quote(value) + " needs hours, minutes and seconds");
    if (parts.size() < 2) throw ArgumentOutOfRangeException("the time " + Quote(value) + " has no milliseconds");
    return ComposeMs(clock, parts[1]);
}

std::vector<SubtitleEntry> DialogManager::ParseSrt(std::string_view text, std::string* error) {
    if (error != nullptr) error->clear();
    if (Trim(text).empty()) return Refuse(error, "the subtitle text is empty");
    std::vector<SubtitleEntry> entries;
    SubtitleEntry entry;
    // Declared outside the try block so that the handler can name the line, counted from 1.
    std::size_t failedLine = 0;
    try {
        // Only when the game is up: a reader does not start it.
        LocalisationManager* localisation =
            GameRoot::Find<LocalisationManager>();
        ForEachLine(text, [&](std::size_t i, std::string_view line) {
            failedLine = i + 1;
            // Lines are told apart by position alone: index, time, text, blank. A block therefore
            // has to be exactly four lines long.
            switch (i % 4) {
                case 0:
                    if (!line.empty()) entry = SubtitleEntry();
                    break;
                case 1: {
                    const SrtTimes times = ParseSrtTimeLine(line);
                    entry.StartMs = times.start;
                    entry.EndMs = times.end;
                    break;
                }
                case 2: {
                    const std::string key(Trim(line));
                    // The text line serves as a localisation key; without a localisation manager
                    // the key itself becomes the subtitle.
                    entry.Text = localisation != nullptr ? localisation->GetString(key) : key;
                    break;
                }
                default:
                    // The entry is stored on the fourth line whatever that line holds, so a block
                    // cut off before it is dropped.
                    entries.push_back(entry);
                    break;
            }
        });
    } catch (const std::exception& e) {
        return Refuse(error, "line " + std::to_string(failedLine) + ": " + e.what());
    }
    if (entries.empty()) return Refuse(error, "no whole block of four lines (index, time, text, blank line)");
    return entries;
}

std::vector<SubtitleEntry> DialogManager::ParseSubtitles(std::string_view text, std::string* error) {
    std::string_view start = text;
    // The byte order mark and white space are skipped just to find the first real character; the
    // chosen parser gets the text unchanged.
    if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
    start = Trim(start);
    return !start.empty() && start.front() == '<' ? ParseTimedText(text, error) : ParseSrt(text, error);
}

std::vector<SubtitleEntry> DialogManager::ParseTimedText(std::string_view xml, std::string* error) {
    if (error != nullptr) error->clear();
    const bool hasManager = static_cast<bool>(GameRoot::Find<SaveGameManager>());
    if (!hasManager) return Refuse(error, "no save game manager to read the language from");
    const AsyncSaveWriter* storage = SaveGameManager::GetSaveStorage();
    if (storage == nullptr) return Refuse(error, "no settings storage to read the language from");
    const char* languageKey = GameOptions::KeyText(OptionKey::LanguageCode);
    const std::string code = storage->HasKey(languageKey)
                                 ? ListedLanguageOr(storage->GetString(languageKey), kDefaultLanguageCode)
                                 : kDefaultLanguageCode;
    return ParseTimedText(xml, code, error);
}

// A code counts only if the language list confirms it, so without a localisation manager the
// fallback is returned too.
std::string DialogManager::ListedLanguageOr(const std::string& code, const std::string& fallback) {
    LocalisationManager* localisation = GameRoot::Find<LocalisationManager>();
    if (localisation != nullptr && localisation->FindLanguage(code) != nullptr) return code;
    DebugLog::Log("DialogManager: the stored language is not in the language list: " + Quote(code));
    return fallback;
}

std::vector<SubtitleEntry> DialogManager::ParseTimedText(std::string_view xml, const std::string& languageCode,
                                                         std::string* error) {
    if (error != nullptr) error->clear();
    // Stays 0 until the first element is reached, which keeps errors from before the loop free of
    // an element number.
    std::size_t element = 0;
    try {
        std::string text(xml);
        for (std::string_view removed : kRemovedFromTimedText) text = WithoutAll(text, removed);

        pugi::xml_document document;
        const pugi::xml_parse_result parsed =
            document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!parsed)
            return Refuse(error, "not XML: " + std::string(parsed.description()) + " at byte " +
                                     std::to_string(parsed.offset));

        pugi::xpath_variable_set variables;
        variables.set(kLanguageVariable, languageCode.c_str());
        const pugi::xpath_query query(kTimedTextSelect, &variables);
        pugi::xpath_node_set nodes = query.evaluate_node_set(document);
        // Query results come in no guaranteed order; document order matters because ShowSubtitleAt
        // takes the first entry that fits.
        nodes.sort();

        std::vector<SubtitleEntry> entries;
        entries.reserve(nodes.size());
        // Shared by all the elements. Without nesting, nodes and text bytes each number no more
        // than the bytes of the document, so twice its size is enough: 1000 bytes give 2016.
        std::size_t budget = 2 * text.size() + 16;
        for (const pugi::xpath_node& selected : nodes) {
            ++element;
            const pugi::xml_node node = selected.node();
            if (!node || node.type() != pugi::node_element) throw InvalidCastException("not an element");
            SubtitleEntry entry;
            // The name is a copy of one of these two pointers, so comparing pointers is enough to
            // choose the field to fill.
            for (const char* name : {kBeginAttribute, kEndAttribute}) {
                const pugi::xml_attribute attribute = node.attribute(name);
                if (!attribute) throw ArgumentOutOfRangeException(std::string("no '") + name + "' attribute");
                (name == kBeginAttribute ? entry.StartMs : entry.EndMs) = ParseTimestamp(attribute.value());
            }
            if (!AppendInnerText(node, entry.Text, budget))
                throw InvalidOperationException("the subtitle elements are nested in one another");
            entries.push_back(std::move(entry));
        }
        // May be empty without an error when the document has no entries for the language.
        return entries;
    } catch (const std::exception& e) {
        const std::string where = element > 0 ? "subtitle element " + std::to_string(element) + ": " : "";
        return Refuse(error, where + e.what());
    }
}

// The entries are copied, so the caller's span need not last. It must not view this object's own
// list, which Stop clears before the copy.
void DialogManager::PlayWithTimeSource(const Ref<SubtitledClipPlayer>& source, std::span<const SubtitleEntry> entries) {
    Stop();
    timeSource_ = source;
    entries_.insert(entries_.end(), entries.begin(), entries.end());
}

std::string DialogManager::CleanText(std::string_view text) {
    std::string out(text);
    // Each part is removed from the result of the one before, so their order can matter.
    for (std::string_view removed : kCleanedTextParts) out = WithoutAll(out, removed);
    return out;
}

// The voice must not call back into a destroyed object, so the delegate is unbound; the sound
// itself is not sent to the pool.
DialogManager::~DialogManager() { ReleaseVoice(false); }

void DialogManager::PlayWithAudio(const Ref<kits::audio::AudioObject>& voice, std::span<const SubtitleEntry> entries) {
    Stop();
    voice_ = voice;
    voiceEnded_ = false;
    if (voice) voice->completelyPlayedDelegate += kits::audio::AudioObjectDelegate::Bind(this, &DialogManager::OnVoiceFinished);
    entries_.insert(entries_.end(), entries.begin(), entries.end());
}

// A call for any voice other than the current one is ignored.
void DialogManager::OnVoiceFinished(Ref<kits::audio::AudioObject> voice) {
    // The kit pools the object right after this and may hand it to another sound: it is over.
    if (voice.identity() == voice_.identity()) voiceEnded_ = true;
}

void DialogManager::ReleaseVoice(bool toPool) {
    const Ref<kits::audio::AudioObject> voice = voice_;
    const bool ended = voiceEnded_;
    // The members are cleared before the voice is touched, so a callback raised during its release
    // finds no current voice.
    voice_ = Ref<kits::audio::AudioObject>();
    voiceEnded_ = false;
    // A voice that has ended may already serve another sound, so it is neither unbound nor pooled
    // here.
    if (ended || !voice) return;
    voice->completelyPlayedDelegate -= kits::audio::AudioObjectDelegate::Bind(this, &DialogManager::OnVoiceFinished);
    if (toPool) voice->DestroyToPool();
}

// Leaves wasPlaying_ alone and raises no event; OnUpdate takes care of both.
void DialogManager::Stop() {
    ReleaseVoice(true);
    timeSource_ = Ref<SubtitledClipPlayer>();
    entries_.clear();
    if (label_) label_->set_text("");
}

void DialogManager::OnUpdate() {
    if (timeSource_ && timeSource_->IsPlaying()) ShowSubtitleAt(timeSource_->CurrentTime());
    if (voice_.IsSet() && !voiceEnded_ && voice_) {
        const bool quiet = IsQuiet();
        // A pause holds the line, except in the quiet presentation, where it ends it.
        if (voice_->isPlaying() || (voice_->IsPaused() && !quiet)) {
            wasPlaying_ = true;
            ShowSubtitleAt(voice_->PlayTime());
            // The completion is not raised here: a later update finds the voice no longer playing
            // and finishes the dialog.
            if (quiet && voice_) voice_->Stop();
            return;
        }
    }
    // Reached when the voice has ended, is gone, or neither plays nor is held by a pause.
    if (voice_.IsSet()) {
        Stop();
        wasPlaying_ = false;
        // Raised last, so that a listener can start the next dialog without the clean-up above
        // wiping it.
        RaiseDialogCompleted();
        return;
    }
    // No voice is set, yet one was playing at an earlier update, as after a call to Stop in the
    // middle of a line. Clearing the flag first makes the completion fire once.
    if (wasPlaying_) {
        DebugLog::Log("DialogManager: the voice went while it played");
        wasPlaying_ = false;
        RaiseDialogCompleted();
    }
}

bool DialogManager::IsQuiet() { return QuietMode::IsOn(); }

void DialogManager::ShowSubtitleAt(float seconds) {
    const GameOptions* options = GameRoot::Find<GameOptions>();
    if (options == nullptr) return;
    // The subtitle mode decides which of the two player options has to be on.
    if (!(subtitleMode_ ? options->get_BoolOptionC() : options->get_BoolOptionB())) return;
    if (IsQuiet()) return;
    if (!label_) return;
    if (Singleton<GameManager>::get_HasInstance() && Singleton<GameManager>::get_Instance()->IsPaused()) {
        const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
        // During a pause the label is blanked unless the insight view is open; without an
        // interface port the subtitle stays.
        if (ui && !ui->IsInsightOpen()) {
            label_->set_text("");
            return;
        }
    }
    const float t = seconds * 1000.0f;
    for (const SubtitleEntry& entry : entries_) {
        // Both ends are included: at 1.5 s, t is 1500 and an entry from 1500 to 4000 shows. At
        // exactly 4000 it still wins over a later entry that starts there, as the first match is
        // taken.
        if (!(static_cast<float>(entry.StartMs) <= t && t <= static_cast<float>(entry.EndMs))) continue;
        // Text that already stands on the label is not set again every frame.
        if (label_->text() == entry.Text) return;
        std::string text = entry.Text;
        if (Screen::height() < kSmallScreenHeight) {
            std::string joined;
            std::size_t start = 0;
            for (std::size_t at = text.find(kLineBreak); at != std::string::npos; at = text.find(kLineBreak, start)) {
                joined += text.substr(start, at - start);
                joined += kSmallScreenLineBreak;
                start = at + std::string_view(kLineBreak).size();
            }
            // Adds what follows the last break, or the whole text when there was none.
            text = joined + text.substr(start);
        }
        label_->set_text(text);
        return;
    }
    // No entry covers this moment, so the previous line must not linger.
    label_->set_text("");
}

}  // namespace game
