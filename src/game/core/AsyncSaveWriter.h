#pragma once
// The save store: one key/value table of text holding the player's progress and options,
// written whole to one file in the persistent data folder.
//
// The file is a JSON object, one string member per line, whose characters are mixed with a key
// and stored as 7-bit ASCII. Its last member is a checksum: the CRC-32 (8 hex digits) of the
// text of the other members (the file's text without that last member), so that damage which
// still reads as JSON is found. A file without one (as written before there was one) loads. The mixing only keeps the text from being read or edited at a
// glance: the key ships with the program, so it hides nothing from anyone who looks. Stored
// files rely on the key, so it is a setting whose default never changes.
//
// Writes never put a good file at risk: the bytes go to a file beside the save which is then
// renamed over it (on a worker thread), so a crash or a write error leaves the previous save.
// A save asked for while a write is in flight is queued and goes out when that write ends. A
// write that fails is logged (once for each kind of failure until a write works again).
//
// A load never costs the player a save either: a file too large to be a save is moved aside; a
// damaged one (unreadable, not JSON, failing its checksum), or one of another shape, is copied
// aside before anything can write over it; one that fails the format check (another version's),
// or that could be neither moved nor copied aside, is left as it is and never written over.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/io/Files.h"
#include "engine/object/Exception.h"
#include "game/core/StringUtils.h"
#include "game/core/Prelude.h"

namespace game {

// A value handed to the store. Only bool, 32- and 64-bit integers, float and text are stored;
// the other alternatives stand for every other type and store nothing.
using SaveValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string, double>;

class SaveStorageBase {
public:
    virtual ~SaveStorageBase() = default;
    virtual std::string GetName() const = 0;
    virtual bool HasSlot(int slot) const = 0;
    virtual void Load(const std::string& path) = 0;
    virtual void Set(const std::string& key, const SaveValue& value) = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key) const = 0;
    virtual float GetFloat(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual bool DeleteKey(const std::string& key) = 0;
    // Once per frame, from the save slot.
    virtual void Update() = 0;
    virtual void Save() = 0;
    virtual void DeleteAll() = 0;
};

// Where the store's files are, how it checks them and the mixing key. An empty function takes
// the game's answer: the platform paths, and the developer console's save-check switch.
struct SaveStoreSettings {
    // The key of the character mixing. Changing it makes every stored file unreadable.
    static constexpr const char* kDefaultMixKey = "Tandem/girl+fox#2";

    std::string mixKey = kDefaultMixKey;
    // The default save file: the path of every new store.
    std::function<std::string()> defaultSavePath;
    // The file an empty load path stands for.
    std::function<std::string()> saveFilePath;
    // Whether the format check is active.
    std::function<bool()> formatCheckActive;
};

class AsyncSaveWriter : public SaveStorageBase {
public:
    static constexpr const char* kKeyFormatVersion = "SaveFormatVersion";
    static constexpr const char* kKeyFormatRevision = "SaveFormatRevision";
    static constexpr const char* kKeySlot = "Slot";
    // The file's last member; not a key of the table.
    static constexpr const char* kKeyChecksum = "SaveChecksum";
    static constexpr int kFormatVersion = 2;
    static constexpr int kFormatRevision = 1;
    // The console variable that switches the format check on while a console exists; the save
    // slot service declares it, on.
    static constexpr const char* kSaveCheckVariable = "save_check";
    // A save file above this is not read (a save is a few kilobytes).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

    static SaveStoreSettings& Settings();
    static std::string get_MixKey() { return Settings().mixKey; }
    static std::string DefaultSavePath();
    static std::string SaveFilePath();
    // Without a console the check always runs; with one, only while its save-check variable
    // is above 0.
    static bool IsFormatCheckActive();

    AsyncSaveWriter();
    // A queued save still goes out; a write in flight finishes on its own.
    ~AsyncSaveWriter() override;
    AsyncSaveWriter(const AsyncSaveWriter&) = delete;
    AsyncSaveWriter& operator=(const AsyncSaveWriter&) = delete;

    std::string GetName() const override { return "AsyncSaveWriter"; }
    bool HasSlot(int slot) const override;
    void Load(const std::string& path) override;
    void Set(const std::string& key, const SaveValue& value) override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    int GetInt(const std::string& key) const override;
    float GetFloat(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    bool DeleteKey(const std::string& key) override;
    // Sends a queued save once the write in flight has ended.
    void Update() override;
    void Save() override;
    void DeleteAll() override;

    // Set for callers that pass a plain C++ value; unsupported types store nothing.
    template <class T>
    void SetValue(const std::string& key, const T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, std::string>)
            Set(key, SaveValue(value));
        else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_arithmetic_v<T>)
            Set(key, SaveValue(std::string(std::string_view(value))));
    }

    // A typed read of the stored text: bool, 32- or 64-bit integer, float or the text itself;
    // the default of T when the key is absent (and for any other T). Text that does not parse as
    // the numeric or boolean T throws FormatException.
    template <class T>
    T GetValue(const std::string& key) const {
        if (!HasKey(key)) return T{};
        const std::string text = GetString(key);
        if constexpr (std::is_same_v<T, std::string>) {
            return text;
        } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                             std::is_same_v<T, float>) {
            T value{};
            bool parsed = false;
            if constexpr (std::is_same_v<T, bool>) parsed = StringUtils::TryParseBool(text, value);
            else if constexpr (std::is_same_v<T, int32_t>) parsed = StringUtils::TryParseInt(text, value);
            else if constexpr (std::is_same_v<T, int64_t>) parsed = StringUtils::TryParseInt64(text, value);
            else parsed = StringUtils::TryParseFloat(text, value);
            if (!parsed) throw FormatException("save value '" + key + "' does not parse: \"" + text + "\"");
            return value;
        } else {
            return T{};
        }
    }

    // The save text of the table, unmixed.
    std::string ToText() const;
    // The file's text of the table, unmixed: ToText with the checksum member last.
    std::string ToFileText() const;
    // Replaces the table from an unmixed save text and checks it like a load.
    void LoadFromText(const std::string& text);
    // Whether both format markers hold the expected values (when the check is active).
    bool Validate() const;

    // Writes the table, with the format markers, to another file now (atomically); throws
    // IOException when it can't. The store's own file and its saves are not affected.
    void WriteCopyTo(const std::string& path) const;

    const std::string& get_Path() const { return path_; }
    void set_Path(const std::string& path) { path_ = path; }
    // What was wrong with the file of the last load, for the player; empty when it loaded whole
    // (or was not there).
    const std::string& get_LoadProblem() const { return loadProblem_; }
    // The file of the last load failed the format check, or was damaged and could not be kept
    // aside: it is left as it is, and every write to it is refused while the store lives.
    bool get_RefusesWrites() const { return !refusedPath_.empty() && refusedPath_ == path_; }
    // Grows with every change of the table; a save's outcome is asked by it.
    uint64_t get_Revision() const { return revision_; }
    // Whether the table as of `revision` reached the file: true once a write carrying it (or a
    // later one) succeeded, false when no write in flight or queued can still carry it, empty
    // meanwhile.
    std::optional<bool> SaveOutcome(uint64_t revision) const;
    bool get_IsWriting() const { return state_->writing.load(std::memory_order_acquire); }
    // The newest failed write (its file and what went wrong) not yet taken, then empty: the
    // interface tells the player once per kind of failure, as the log does.
    std::string TakeUntoldFailure();
    bool get_HasQueuedSave() const { return queued_; }
    // The entries in enumeration order.
    const std::vector<std::pair<std::string, std::string>>& get_Entries() const { return entries_; }
    // Blocks until the write in flight (if any) has ended; for shut-down and tests.
    void WaitForWrite() const;
    // The completion of the last write: empty while none ended, then true or false.
    std::optional<bool> get_LastWriteSucceeded() const;

protected:
    // Starts the write; false when one is in flight (the save is then queued).
    virtual bool Write();

private:
    struct WriteState {
        std::atomic<bool> writing{false};
        std::atomic<int> lastResult{-1};  // -1 none yet, 0 failed, 1 succeeded
        std::atomic<uint64_t> savedRevision{0};  // 1 + the revision of the last write that worked; 0 none
        // The failures logged since the last write that worked: each kind is logged once.
        std::mutex reportedLock;
        std::set<std::string> reported;
        // The newest logged failure the player has not been told of yet (under the same lock).
        std::string untold;
        void Ended(bool succeeded, uint64_t revision, const std::string& path, const std::string& error);
    };

    void Put(const std::string& key, std::string text);
    void Clear();
    // Adds the members of a save text (throws on text that is no JSON object); answers what in
    // it a table cannot hold, empty when nothing.
    std::string AddParsedMembers(const std::string& text);
    // Why the table's format markers fail the check, for the player; empty when they pass.
    std::string FormatMismatch() const;
    // Logs a problem of the loaded file and keeps it for get_LoadProblem.
    void NoteLoadProblem(const std::string& problem);
    // A file that did not load whole is copied aside before anything can write over it; when it
    // can't be, nothing is written over it.
    void KeepDamagedFileAside(const std::string& problem);

    std::vector<std::pair<std::string, std::string>> entries_;
    std::unordered_map<std::string, size_t> index_;
    std::string path_;
    std::shared_ptr<WriteState> state_ = std::make_shared<WriteState>();
    std::optional<AsyncFileWrite> inFlight_;
    bool queued_ = false;
    uint64_t revision_ = 0;       // bumps on every change of the table
    uint64_t writtenRevision_ = ~uint64_t{0};  // the revision the last write carried
    std::string writtenPath_;
    std::string loadProblem_;
    std::string refusedPath_;
    // The checksum member of the text last parsed, when it had one.
    std::optional<std::string> loadedChecksum_;
};

// The store the factory builds when the development switch is on: also announces every save
// as platform message 8.
class NotifyingSaveWriter : public AsyncSaveWriter {
public:
    std::string GetName() const override { return "NotifyingSaveWriter"; }
    void Save() override;
};

// The store of platforms without one: every query answers nothing, every change does nothing.
// It is an AsyncSaveWriter so that the settings hooks, which take the store by that class,
// accept it.
class NullSaveStorage : public AsyncSaveWriter {
public:
    std::string GetName() const override { return "NullSaveStorage"; }
    bool HasSlot(int) const override { return false; }
    void Load(const std::string&) override {}
    void Set(const std::string&, const SaveValue&) override {}
    std::string GetString(const std::string&) const override { return {}; }
    bool GetBool(const std::string&) const override { return false; }
    int GetInt(const std::string&) const override { return 0; }
    float GetFloat(const std::string&) const override { return 0.0f; }
    bool HasKey(const std::string&) const override { return false; }
    bool DeleteKey(const std::string&) override { return false; }
    void Update() override {}
    void Save() override {}
    void DeleteAll() override {}

protected:
    bool Write() override { return false; }
};

}  // namespace game
