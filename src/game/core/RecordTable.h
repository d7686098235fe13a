#pragma once
// The game's generic in-memory table of content records keyed by an integer id and carrying a
// name, and the holder that lets game code find a table at run time. Concrete tables read and
// write their files by overriding Load and Save; lookups are linear scans, first match wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameRoot.h"
#include "game/core/Prelude.h"

namespace game {

class TableRecord {
public:
    TableRecord() = default;
    explicit TableRecord(std::string name) : Name(std::move(name)), HasName(true) {}
    TableRecord(int id, std::string name) : Id(id), Name(std::move(name)), HasName(true) {}
    virtual ~TableRecord() = default;

    void SetName(std::string name) {
        Name = std::move(name);
        HasName = true;
    }

    int Id = 0;
    std::string Name;
    // A record built without a name has none: it matches no name query.
    bool HasName = false;
};

class RecordTable {
public:
    static constexpr int InvalidId = -1;
    // What NameOf answers for an id no record has, and the pieces of the text form.
    static constexpr const char* kMissingName = "<none>";
    static constexpr const char* kTextSeparator = ": ";
    static constexpr const char* kTextTerminator = "\n";

    using RecordPtr = std::shared_ptr<TableRecord>;

    RecordTable() = default;
    // Loads from the path while constructing; for the base class that leaves the table empty.
    explicit RecordTable(const std::string& path) { LoadAtConstruction(path); }
    virtual ~RecordTable() = default;

    void CreateList() { records_.clear(); }
    int Count() const { return static_cast<int>(records_.size()); }
    std::vector<RecordPtr>& Records() { return records_; }
    const std::vector<RecordPtr>& Records() const { return records_; }

    void Add(RecordPtr record);
    void AddWithNewId(RecordPtr record);
    int NextFreeId();
    int get_LastGeneratedId() const { return lastGeneratedId_; }
    void set_LastGeneratedId(int id) { lastGeneratedId_ = id; }

    bool Exists(int id) const { return IndexOf(id) >= 0; }
    int IndexOf(int id) const;
    RecordPtr FindById(int id) const;
    // Exact, case-sensitive match; records without a name never match.
    RecordPtr FindByName(const std::string& name) const;
    std::string NameOf(int id) const;
    // One entry per record in list order; a record without a name gives an empty entry.
    void GetNames(std::vector<std::string>& names) const;
    // Fills names as GetNames does, then the index of the first entry equal to the id's record
    // name; -1 for InvalidId or an id no record has.
    int GetNamesAndIndex(int id, std::vector<std::string>& names) const;
    std::string ToString() const;

    // Concrete tables read and write their file; the base touches nothing and reports false.
    virtual bool Load(const std::string& /*path*/) { return false; }
    virtual bool Save(const std::string& /*path*/) { return false; }

    // The random start of NextFreeId: any 32-bit value (tests fix it). Unset, a fresh random
    // identifier's hash is used.
    static std::function<std::int32_t()> randomSource;

protected:
    // Concrete tables call this from their path constructor, once their own members exist: a
    // virtual Load called from the base constructor would only reach the base's.
    void LoadAtConstruction(const std::string& path) { (void)Load(path); }

private:
    std::vector<RecordPtr> records_;
    int lastGeneratedId_ = 0;
};

// Wraps one table so that components can find it among the game root's system objects.
class RecordTableHolder : public RootObject {
public:
    RecordTable* get_Table() const { return table_.get(); }
    RecordTable::RecordPtr FindById(int id) const { return table_ ? table_->FindById(id) : nullptr; }

protected:
    RecordTableHolder() = default;
    std::unique_ptr<RecordTable> table_;
};

}  // namespace game
