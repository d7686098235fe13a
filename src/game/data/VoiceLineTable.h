#pragma once
// The game's spoken lines: each entry has an id, a name and N variants, and each variant a
// localisation key for its subtitle text, an audio clip name, a timed-subtitle resource, a
// kind code, a flag and a number. A manager of the game root; it loads its data file when
// built. The editing operations serve tools; the game only looks entries up by id.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

struct VoiceLineEntry {
    int id = 0;
    std::optional<std::string> name;
    std::vector<int> kindCodes;
    int count = 0;
    std::optional<std::vector<std::string>> localisationKeys;
    std::optional<std::vector<std::string>> subtitleResources;
    std::optional<std::vector<std::string>> audioClipNames;
    std::vector<bool> flags;
    std::optional<std::vector<float>> numbers;
    bool flag = false;
};

class VoiceLineTable : public ManagerBase {
public:
    // Member and item names of the file.
    static constexpr const char* kId = "id";
    static constexpr const char* kName = "name";
    static constexpr const char* kCount = "count";
    static constexpr const char* kFlag = "flag";
    static constexpr const char* kKeys = "keys";
    static constexpr const char* kClips = "clips";
    static constexpr const char* kSubtitles = "subtitles";
    static constexpr const char* kNumbers = "numbers";
    static constexpr const char* kKinds = "kinds";
    static constexpr const char* kFlags = "flags";
    static constexpr const char* kItem = "item";
    // The folder part the dialog manager strips from subtitle resource names.
    static constexpr const char* kSubtitleNamePart = "Subtitles/";
    // More variants than this in one entry is taken as a broken file, not a request for memory.
    static constexpr int kMaxVariants = 4096;

    // Loads the table file at once.
    VoiceLineTable();

    // Reads the table file; an empty or missing file leaves the entries as they were.
    void Load();
    // Replaces the entries by those of the text, ordered by name; false when the text is not a
    // JSON object (the table is then empty). Malformed entries are skipped with a warning.
    bool Parse(const std::string& text);

    VoiceLineEntry* FindById(int id);
    VoiceLineEntry* AddNew();
    // Pretty JSON in the file format; empty for an empty table.
    std::string Serialize();
    // Writes Serialize() to the table file; a write fault propagates.
    void Save();

    const std::vector<std::unique_ptr<VoiceLineEntry>>& get_Entries() const { return entries_; }
    int get_NextId() const { return nextId_; }
    void RemoveAt(int index);
    int IdAt(int index) const;
    int IndexOf(const VoiceLineEntry* entry) const;
    std::vector<std::string> GetNames() const;

private:
    std::vector<std::unique_ptr<VoiceLineEntry>> entries_;
    int nextId_ = 1;
};

}  // namespace game
