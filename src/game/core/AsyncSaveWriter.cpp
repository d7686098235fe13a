/*
 * Keeps the save as an ordered table of text pairs and moves it between memory and one file. Put
 * raises a revision number only on a real change. Write renders the table as JSON, adds a
 * checksum, mixes the text with a key and starts an asynchronous file write; if one is still
 * running, a changed table is queued for Update to send. Load takes these steps backwards and
 * decides what happens to a file that does not fit. The table has no lock of its own: results from
 * the writer thread come back through the shared WriteState.
 */
#include "game/core/AsyncSaveWriter.h"

#include <utility>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <cstdio>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/ConsolePort.h"
#include "game/core/GameRoot.h"
#include "game/core/GameVariable.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/PlatformPaths.h"

namespace game {

namespace {

// Debug lines of the store write nothing, as every plain log entry point of the game.
void DebugLine(const std::string& /*line*/) {}

// Takes four hex digits from the top down: for 0xE9 the shifts 12, 8, 4 and 0 pick 0, 0, e and 9.
// Only 16 bits fit, so a code point from 0x10000 up has to be split before it comes here.
void AppendEscapedUnit(std::string& out, uint32_t unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

// Decodes one UTF-8 sequence at text[i]; a broken sequence reads as U+FFFD, one byte long.
uint32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for a length of 2, 3
    // or 4. The bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29, which is 0xE9.
    uint32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(length);
    return code;
}

// A JSON string that is pure 7-bit ASCII: characters above 127 are written as \u escapes, so
// that they survive the one-byte-per-character file and read back as they were.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const uint32_t code = DecodeUtf8(text, i);
            // A larger code point becomes a surrogate pair. For 0x1F600 the subtraction leaves
            // 0xF600; its upper bits, 0x3D, give d83d and its lower ten, 0x200, give de00.
            if (code >= 0x10000) {
                AppendEscapedUnit(out, 0xD800 + ((code - 0x10000) >> 10));
                AppendEscapedUnit(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
            } else {
                AppendEscapedUnit(out, code);
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) AppendEscapedUnit(out, c);
                else out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Adds the members of the top-level object as they are read, so that a text damaged half-way
// leaves the members before the damage. A member holding an object or a list is no save entry:
// it is skipped and noted, since writing the table back would lose it.
class MemberCollector : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit MemberCollector(std::function<void(const std::string&, std::string)> add) : add_(std::move(add)) {}

    // The first member that held an object or a list; empty when there was none.
    const std::string& get_FirstNested() const { return firstNested_; }
    bool get_HadNested() const { return hadNested_; }

    // Scalars become text, the only thing the table holds. number_float passes on the digits as
    // they stood in the file, so no rounding slips in.
    bool null() override { return Scalar("null"); }
    bool boolean(bool val) override { return Scalar(val ? "True" : "False"); }
    bool number_integer(number_integer_t val) override { return Scalar(std::to_string(val)); }
    bool number_unsigned(number_unsigned_t val) override { return Scalar(std::to_string(val)); }
    bool number_float(number_float_t, const string_t& s) override { return Scalar(s); }
    bool string(string_t& val) override { return Scalar(val); }
    bool binary(binary_t&) override { return Scalar({}); }
    bool start_object(std::size_t) override {
        if (depth_ == 0 && sawRoot_) throw FormatException("save text: more than one value");
        sawRoot_ = true;
        // Noted before depth_ goes up: the root object arrives at depth 0 and does not count,
        // while a member's own value arrives at depth 1. Scalars deeper than that are dropped by
        // Scalar.
        NoteNested();
        ++depth_;
        return true;
    }
    bool key(string_t& val) override {
        if (depth_ == 1) key_ = val;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0) throw FormatException("save text: not a JSON object");
        NoteNested();
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        throw FormatException("save text: " + std::string(ex.what()) + " at " + std::to_string(position));
    }

private:
    bool Scalar(std::string text) {
        if (depth_ == 0) throw FormatException("save text: not a JSON object");
        if (depth_ == 1) add_(key_, std::move(text));
        return true;
    }
    void NoteNested() {
        if (depth_ != 1 || hadNested_) return;
        hadNested_ = true;
        firstNested_ = key_;
    }

    std::function<void(const std::string&, std::string)> add_;
    std::string key_;
    std::string firstNested_;
    int depth_ = 0;
    bool sawRoot_ = false;
    bool hadNested_ = false;
};

// The checksum is taken over exactly this text when saving and again when loading, so spacing,
// escapes and entry order must come out the same each time. A comma goes only between entries.
std::string TextOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "{\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        AppendJsonString(text, entries[i].first);
        text += ':';
        AppendJsonString(text, entries[i].second);
        if (i + 1 < entries.size()) text += ',';
        text += '\n';
    }
    text += "}\n";
    return text;
}

std::string ChecksumOf(const std::string& text) {
    // The inner call yields the CRC's start value. The result is cut to 32 bits because uLong can
    // be wider, and padded to eight digits, which fill hex together with the terminator.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()), uInt(text.size()));
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFul));
    return hex;
}

std::string FileTextOf(std::vector<std::pair<std::string, std::string>> entries) {
    // Computed before its own entry joins the list. AddParsedMembers keeps that entry out of the
    // table, so the comparison in Load covers the same entries.
    std::string checksum = ChecksumOf(TextOf(entries));
    entries.emplace_back(AsyncSaveWriter::kKeyChecksum, std::move(checksum));
    return TextOf(entries);
}

Bytes FileBytesOf(std::vector<std::pair<std::string, std::string>> entries) {
    return StringUtils::ToAsciiBytes(StringUtils::MixWithKey(FileTextOf(std::move(entries)), AsyncSaveWriter::get_MixKey()));
}

// A variant holding another type clears `supported`; Set then leaves the table, and an older value
// under that key, as it was.
std::string ValueText(const SaveValue& value, bool& supported) {
    supported = true;
    if (const bool* b = std::get_if<bool>(&value)) return StringUtils::ToInvariantString(*b);
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const int64_t* l = std::get_if<int64_t>(&value)) return std::to_string(*l);
    if (const float* f = std::get_if<float>(&value)) return StringUtils::ToInvariantString(*f);
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    supported = false;
    return {};
}

}  // namespace

SaveStoreSettings& AsyncSaveWriter::Settings() {
    static SaveStoreSettings settings;
    return settings;
}

std::string AsyncSaveWriter::DefaultSavePath() {
    if (const auto& provider = Settings().defaultSavePath) return provider();
    return PlatformPaths::GetSaveCopyPath();
}

std::string AsyncSaveWriter::SaveFilePath() {
    if (const auto& provider = Settings().saveFilePath) return provider();
    return PlatformPaths::GetSaveFilePath();
}

bool AsyncSaveWriter::IsFormatCheckActive() {
    if (const auto& active = Settings().formatCheckActive) return active();
    // Asking must not create the game root.
    const ConsolePort* console = GameRoot::Find<ConsolePort>();
    // Without a console the check is on. With one the variable decides, and a variable that is not
    // found switches the check off.
    if (console == nullptr) return true;
    std::shared_ptr<GameVariable> value;
    return console->TryGetVariable(kSaveCheckVariable, value) && value->get_AsInt() != 0;
}

AsyncSaveWriter::AsyncSaveWriter() : path_(DefaultSavePath()) {}

// Sends the table only if a save is still queued; otherwise changes made since the last Save are
// not written. No exception may leave a destructor, hence the catch.
AsyncSaveWriter::~AsyncSaveWriter() {
    if (!queued_ || get_RefusesWrites()) return;
    // Writes to one path run in issue order, so this one lands after the write in flight.
    try {
        Put(kKeyFormatVersion, std::to_string(kFormatVersion));
        Put(kKeyFormatRevision, std::to_string(kFormatRevision));
        AsyncFileWrite::Start(path_, FileBytesOf(entries_));
    } catch (const std::exception&) {
        // nothing to report to at this point
    }
}

bool AsyncSaveWriter::HasSlot(int slot) const { return HasKey(kKeySlot + std::to_string(slot)); }

// index_ maps a key to its place in entries_, which keeps insertion order. Storing the text a key
// already has leaves revision_ alone, and Write relies on that to recognise an unchanged table.
void AsyncSaveWriter::Put(const std::string& key, std::string text) {
    const auto it = index_.find(key);
    if (it != index_.end()) {
        std::string& stored = entries_[it->second].second;
        if (stored == text) return;
        stored = std::move(text);
    } else {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(text));
    }
    ++revision_;
}

void AsyncSaveWriter::Clear() {
    if (entries_.empty()) return;
    entries_.clear();
    index_.clear();
    ++revision_;
}

void AsyncSaveWriter::Set(const std::string& key, const SaveValue& value) {
    bool supported = false;
    std::string text = ValueText(value, supported);
    if (supported) Put(key, std::move(text));
}

std::string AsyncSaveWriter::GetString(const std::string& key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? std::string() : entries_[it->second].second;
}

bool AsyncSaveWriter::GetBool(const std::string& key) const {
    return HasKey(key) && StringUtils::ParseBoolOrDefault(GetString(key), false);
}

int AsyncSaveWriter::GetInt(const std::string& key) const {
    return HasKey(key) ? StringUtils::ParseIntOrDefault(GetString(key), 0) : 0;
}

float AsyncSaveWriter::GetFloat(const std::string& key) const {
    return HasKey(key) ? StringUtils::ParseFloatOrDefault(GetString(key), 0.0f) : 0.0f;
}

bool AsyncSaveWriter::HasKey(const std::string& key) const { return index_.count(key) != 0; }

bool AsyncSaveWriter::DeleteKey(const std::string& key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing moves the later entries down by one, so the index is built again: with a, b, c at 0,
    // 1, 2, deleting a puts b at 0 and c at 1.
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    ++revision_;
    return true;
}

// Has to be called regularly so that a queued table goes out. However many saves are asked for
// during one write, they end in a single write of the newest table.
void AsyncSaveWriter::Update() {
    if (queued_ && !get_IsWriting()) {
        queued_ = false;
        Write();
    }
}

void AsyncSaveWriter::Save() { Write(); }

// The file is not removed: Write puts the two format entries back, so it ends up holding those and
// the checksum.
void AsyncSaveWriter::DeleteAll() {
    Clear();
    Write();
}

std::string AsyncSaveWriter::ToText() const { return TextOf(entries_); }

std::string AsyncSaveWriter::ToFileText() const { return FileTextOf(entries_); }

bool AsyncSaveWriter::Write() {
    // A file that failed the format check belongs to another version of the game.
    if (get_RefusesWrites()) return false;
    // The markers go in before the comparison, since adding them can raise revision_. Once they
    // are in the table, Put finds the same text and changes nothing.
    Put(kKeyFormatVersion, std::to_string(kFormatVersion));
    Put(kKeyFormatRevision, std::to_string(kFormatRevision));
    const bool unchanged = revision_ == writtenRevision_ && path_ == writtenPath_;
    if (get_IsWriting()) {
        // The table goes out again once the write in flight has ended, unless it already holds it.
        if (!unchanged) queued_ = true;
        return false;
    }
    // The file already holds exactly this table: a repeated save writes nothing.
    if (unchanged && state_->lastResult.load(std::memory_order_acquire) == 1) return true;
    try {
        const Bytes bytes = FileBytesOf(entries_);
        const std::string folder = Path::GetDirectoryName(path_);
        if (!folder.empty()) Directory::CreateDirectory(folder);
        // Raised before the start, because the write may end on its own thread at once; set
        // afterwards, it could overwrite the false stored by Ended, and the writer would seem busy
        // for good.
        state_->writing.store(true, std::memory_order_release);
        writtenRevision_ = revision_;
        writtenPath_ = path_;
        // The callback holds the shared state and its own copies of revision and path instead of
        // `this`: the writer may be gone, or its table changed, by the time the write ends.
        std::shared_ptr<WriteState> state = state_;
        inFlight_ = AsyncFileWrite::Start(path_, bytes,
                                          [state, revision = revision_, path = path_](bool succeeded, const std::string& error) {
                                              state->Ended(succeeded, revision, path, error);
                                          });
        return true;
    } catch (const std::exception& e) {
        // Building the bytes, making the folder or starting the write failed. Ended records it
        // like a failure of the write itself, and the all-ones value keeps the table from passing
        // as written, so the next Write tries again.
        state_->Ended(false, revision_, path_, e.what());
        writtenRevision_ = ~uint64_t{0};
        return false;
    }
}

// Called on the writer thread, or by Write when the start fails. `writing` is lowered last, with
// release order, so that an acquiring read that sees it false also finds the result in place.
void AsyncSaveWriter::WriteState::Ended(bool succeeded, uint64_t revision, const std::string& path,
                                        const std::string& error) {
    {
        const std::lock_guard<std::mutex> lock(reportedLock);
        if (succeeded) {
            reported.clear();  // a failure after this one is news again
            // savedRevision is one above the highest revision written and only rises: a failed
            // exchange reloads `saved`, and the loop ends if it is already high enough.
            uint64_t saved = savedRevision.load(std::memory_order_acquire);
            while (saved < revision + 1 && !savedRevision.compare_exchange_weak(saved, revision + 1)) {
            }
        } else if (reported.insert(error).second) {
            untold = path + ": " + error;
            // Engine log: this runs on the writer thread, and the player has to hear of it.
            engine::Debug::LogWarning("The game could not be saved to " + path + ": " + error +
                                      " (progress since the last save is kept only while the game runs)");
        }
    }
    lastResult.store(succeeded ? 1 : 0, std::memory_order_release);
    writing.store(false, std::memory_order_release);
}

// Hands out a failure once: the exchange empties the text under the lock that Ended holds while
// writing it. An empty string means there is nothing new to tell.
std::string AsyncSaveWriter::TakeUntoldFailure() {
    const std::lock_guard<std::mutex> lock(state_->reportedLock);
    return std::exchange(state_->untold, std::string());
}

// The stored number is one above the revision written, so 6 confirms revisions up to 5 but not 6
// itself. No value means that a write is running or queued.
std::optional<bool> AsyncSaveWriter::SaveOutcome(uint64_t revision) const {
    if (state_->savedRevision.load(std::memory_order_acquire) > revision) return true;
    if (get_IsWriting() || queued_) return std::nullopt;
    return false;
}

// Works on a copy of the table and on the calling thread, so revision_ and the state of the
// asynchronous writes do not change, and a refusal to write path_ does not stop it. An exception
// from the file write reaches the caller.
void AsyncSaveWriter::WriteCopyTo(const std::string& path) const {
    std::vector<std::pair<std::string, std::string>> entries = entries_;
    const auto mark = [&entries](const std::string& key, int value) {
        for (auto& entry : entries)
            if (entry.first == key) {
                entry.second = std::to_string(value);
                return;
            }
        entries.emplace_back(key, std::to_string(value));
    };
    mark(kKeyFormatVersion, kFormatVersion);
    mark(kKeyFormatRevision, kFormatRevision);
    File::WriteAllBytesAtomic(path, FileBytesOf(std::move(entries)));
}

// Waits only for the write started last, not for a table still queued behind it.
void AsyncSaveWriter::WaitForWrite() const {
    if (inFlight_) inFlight_->Wait();
}

std::optional<bool> AsyncSaveWriter::get_LastWriteSucceeded() const {
    const int result = state_->lastResult.load(std::memory_order_acquire);
    if (result < 0) return std::nullopt;
    return result == 1;
}

// Returns an empty string if no member was nested, else the reason the table is incomplete; broken
// text leaves by exception with the earlier members already stored. Members are added to what is
// there, so callers clear the table first. A repeated name keeps its last value.
std::string AsyncSaveWriter::AddParsedMembers(const std::string& text) {
    loadedChecksum_.reset();
    MemberCollector collector([this](const std::string& key, std::string value) {
        if (key == kKeyChecksum) loadedChecksum_ = std::move(value);
        else Put(key, std::move(value));
    });
    nlohmann::json::sax_parse(text, &collector);
    if (!collector.get_HadNested()) return {};
    return "its member \"" + StringUtils::Clip(collector.get_FirstNested(), 60) + "\" holds an object or a list";
}

namespace {

std::string VersionText(int version, int revision) { return std::to_string(version) + "." + std::to_string(revision); }

}  // namespace

void AsyncSaveWriter::NoteLoadProblem(const std::string& problem) {
    loadProblem_ = problem;
    // The engine's log: the game's own debug lines are silent in a shipped build.
    engine::Debug::LogWarning(problem);
}

// The members read so far stay in the table either way. If the copy succeeds, the next save may
// replace the damaged file; if not, refusedPath_ marks it as not to be written.
void AsyncSaveWriter::KeepDamagedFileAside(const std::string& problem) {
    try {
        const std::string aside = engine::File::KeepAside(path_);
        NoteLoadProblem("Save file " + path_ + " did not load whole (" + problem + "); kept it as " + aside);
    } catch (const std::exception& e) {
        // Without a copy, the next save would be all that is left of it.
        refusedPath_ = path_;
        NoteLoadProblem("Save file " + path_ + " did not load whole (" + problem + ") and could not be kept aside (" +
                        e.what() + "): the game saves nothing over it (move it away to start a new save)");
    }
}

// An empty path selects SaveFilePath. The tests run in the order size, reading, parsing, nested
// members, checksum, format, and a failure ends the load. The format comes last because its
// markers mean something only in a table that came through whole.
void AsyncSaveWriter::Load(const std::string& path) {
    Clear();
    loadProblem_.clear();
    refusedPath_.clear();
    try {
        path_ = path.empty() ? SaveFilePath() : path;
        if (File::Exists(path_) && File::Length(path_) > kMaxFileBytes) {
            // Reading it would take memory in proportion, copying it as much disk: it is moved.
            const std::string size = std::to_string(File::Length(path_) >> 20) + " MB";
            try {
                const std::string aside = File::MoveAside(path_);
                NoteLoadProblem("Save file " + path_ + " is " + size + ", more than a save can be (" +
                                std::to_string(kMaxFileBytes >> 20) + " MB): not read, moved to " + aside);
            } catch (const std::exception& e) {
                refusedPath_ = path_;
                NoteLoadProblem("Save file " + path_ + " is " + size + ", more than a save can be (" +
                                std::to_string(kMaxFileBytes >> 20) + " MB): not read, and the game saves nothing over it (" +
                                e.what() + ")");
            }
            return;
        }
        std::string stored;
        try {
            stored = File::ReadAllText(path_);
        } catch (const std::exception& e) {
            stored.clear();  // a missing file is an empty save
            if (File::Exists(path_)) {
                // There but unreadable: it may still be the player's progress.
                KeepDamagedFileAside(e.what());
                return;
            }
        }
        const std::string text = stored.empty() ? std::string() : StringUtils::MixWithKey(stored, get_MixKey());
        if (!text.empty()) {
            std::string shape;
            try {
                shape = AddParsedMembers(text);
            } catch (const std::exception& e) {
                // What came before the damage stays loaded; the file itself is kept as it was.
                KeepDamagedFileAside(e.what());
                return;
            }
            if (!shape.empty()) {
                // Writing the table back would drop what it could not hold.
                KeepDamagedFileAside(shape);
                return;
            }
            // ToText renders the loaded table again, which matches only because the table was
            // empty at the start and keeps the file's order. A file without a checksum member
            // skips this test.
            if (loadedChecksum_ && *loadedChecksum_ != ChecksumOf(ToText())) {
                // It reads, but not as it was written: a value or a key may be wrong.
                KeepDamagedFileAside("it fails its checksum: it changed after it was saved");
                return;
            }
        }
        const std::string mismatch = FormatMismatch();
        if (mismatch.empty()) return;
        DebugLine("save file failed its format check: " + path_);
        if (stored.empty()) {
            DeleteAll();  // nothing there to lose: start the file with the markers
            return;
        }
        // Another version's save (a newer game's, most likely): it is neither read nor written
        // over, so that the game it belongs to still finds it.
        Clear();
        refusedPath_ = path_;
        NoteLoadProblem("Save file " + path_ + " " + mismatch + ": it was not loaded, and the game saves nothing over it " +
                        "(move it away to start a new save)");
    } catch (const std::exception& e) {
        DebugLine(std::string("save file could not be read: ") + e.what());
    }
}

// Takes plain text, not mixed with the key, and sets a checksum member apart without comparing it.
// path_ stays as it was, so empty text that fails the check starts the file there.
void AsyncSaveWriter::LoadFromText(const std::string& text) {
    Clear();
    loadedChecksum_.reset();
    try {
        if (!text.empty()) AddParsedMembers(text);
        if (Validate()) return;
        DebugLine("save text failed its format check");
        if (text.empty()) DeleteAll();
        else Clear();  // the file on disk is not this text's: leave it alone
    } catch (const std::exception& e) {
        DebugLine(std::string("save text could not be read: ") + e.what());
    }
}

std::string AsyncSaveWriter::FormatMismatch() const {
    if (!IsFormatCheckActive()) return {};
    if (!HasKey(kKeyFormatVersion)) return "has no format version (this game writes " + VersionText(kFormatVersion, kFormatRevision) + ")";
    const int version = StringUtils::ParseIntOrDefault(GetString(kKeyFormatVersion), 0);
    const int revision = StringUtils::ParseIntOrDefault(GetString(kKeyFormatRevision), 0);
    if (version == kFormatVersion && revision == kFormatRevision) return {};
    const bool newer = version > kFormatVersion || (version == kFormatVersion && revision > kFormatRevision);
    return "is format " + VersionText(version, revision) + ", " + (newer ? "newer" : "older") + " than this game's " +
           VersionText(kFormatVersion, kFormatRevision);
}

bool AsyncSaveWriter::Validate() const { return FormatMismatch().empty(); }

// The message follows each call, whether the write was started, queued, skipped as unchanged or
// refused, so it does not tell that the data is on disk.
void NotifyingSaveWriter::Save() {
    AsyncSaveWriter::Save();
    BroadcastPlatformMessage(PlatformMessage::kSavePerformed, 0, nullptr);
}

}  // namespace game
