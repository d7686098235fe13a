#include "game/core/RecordTable.h"

#include <random>

namespace game {
namespace {

std::int32_t FreshRandomHash() {
    // Four random words stand for a fresh 128-bit identifier; folding them gives its hash.
    static std::random_device device;
    std::uint32_t hash = 0;
    for (int i = 0; i < 4; ++i) hash ^= static_cast<std::uint32_t>(device()) * 0x9E3779B1u + (hash << 6) + (hash >> 2);
    return static_cast<std::int32_t>(hash);
}

// The absolute value of a 32-bit hash. The minimum integer has none, so it maps to 0 rather
// than overflowing into a negative id.
int NonNegative(std::int32_t value) {
    if (value == INT32_MIN) return 0;
    return value < 0 ? -value : value;
}

// The next candidate after id, staying in the non-negative range (so never InvalidId).
int Following(int id) { return id == INT32_MAX ? 0 : id + 1; }

}  // namespace

std::function<std::int32_t()> RecordTable::randomSource;

void RecordTable::Add(RecordPtr record) { records_.push_back(std::move(record)); }

void RecordTable::AddWithNewId(RecordPtr record) {
    record->Id = NextFreeId();
    Add(std::move(record));
}

int RecordTable::NextFreeId() {
    int candidate = NonNegative(randomSource ? randomSource() : FreshRandomHash());
    // A table cannot hold 2^31 records, so a free non-negative id is always found.
    for (;;) {
        lastGeneratedId_ = candidate;
        if (!Exists(candidate)) return candidate;
        candidate = Following(lastGeneratedId_);
    }
}

int RecordTable::IndexOf(int id) const {
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i] && records_[i]->Id == id) return static_cast<int>(i);
    return -1;
}

RecordTable::RecordPtr RecordTable::FindById(int id) const {
    const int index = IndexOf(id);
    return index < 0 ? nullptr : records_[static_cast<std::size_t>(index)];
}

RecordTable::RecordPtr RecordTable::FindByName(const std::string& name) const {
    for (const RecordPtr& record : records_)
        if (record && record->HasName && record->Name == name) return record;
    return nullptr;
}

std::string RecordTable::NameOf(int id) const {
    const RecordPtr record = FindById(id);
    return record ? record->Name : kMissingName;
}

void RecordTable::GetNames(std::vector<std::string>& names) const {
    names.clear();
    names.reserve(records_.size());
    for (const RecordPtr& record : records_) names.push_back(record ? record->Name : std::string());
}

int RecordTable::GetNamesAndIndex(int id, std::vector<std::string>& names) const {
    GetNames(names);
    if (id == InvalidId) return -1;
    const RecordPtr record = FindById(id);
    if (!record) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == record->Name) return static_cast<int>(i);
    return -1;
}

std::string RecordTable::ToString() const {
    std::string text;
    for (const RecordPtr& record : records_) {
        if (!record) continue;
        text += std::to_string(record->Id) + kTextSeparator + record->Name + kTextTerminator;
    }
    return text;
}

}  // namespace game
