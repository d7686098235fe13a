/*
 * Keeps the table of spoken lines in memory and moves it between its JSON file and a vector of
 * owned entries. Load fetches the text and hands it to Parse, which builds the entries through
 * ParseEntry, works out the next free id and sorts by name; Save writes what Serialize returns. A
 * node that ParseEntry refuses costs one entry and not the table. The entries sit behind
 * unique_ptr, so pointers from FindById and AddNew survive sorting and growth of the vector, but
 * not the removal of their entry or another Parse.
 */
#include "game/data/VoiceLineTable.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Files.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/JsonDataFile.h"
#include "game/core/GameVariable.h"

namespace game {
namespace {

void Warn(const std::string& text) { Debug::LogWarning("Voice line table: " + text); }

// A value's JSON text with every quotation mark removed (a string loses its quotes, a number
// gives its digits).
std::string ValueText(const JSONObject& value) {
    std::string text = value.Print();
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    return text;
}

// The values of an array member (an object of items, or an array), null when the member is
// missing or holds no values.
const JSONObject* Values(const JSONObject& entry, const char* key) {
    const JSONObject* member = entry.GetField(key);
    // A string or a number under the key is treated like a missing member.
    if (member == nullptr || !(member->IsObject() || member->IsArray())) return nullptr;
    return member;
}

int Truncated(const JSONObject& number) { return number.AsInt(); }

std::string Describe(const JSONObject& entry, int position) {
    const JSONObject* name = entry.GetField(VoiceLineTable::kName);
    std::string text;
    if (name != nullptr && name->IsString()) {
        text.append(1, '"').append(name->str).append(1, '"');
    } else {
        // The position counts from 0, so a first entry without a name is reported as #0.
        text.append(1, '#').append(std::to_string(position));
    }
    return text;
}

// One entry, or null (with a warning) when a required member is missing or too short.
std::unique_ptr<VoiceLineEntry> ParseEntry(const JSONObject& node, int position) {
    const std::string who = Describe(node, position);
    const JSONObject* id = node.GetField(VoiceLineTable::kId);
    const JSONObject* count = node.GetField(VoiceLineTable::kCount);
    if (!node.IsObject() || id == nullptr || !id->IsNumber() || count == nullptr || !count->IsNumber()) {
        Warn("entry " + who + " lacks its id or count; skipped");
        return nullptr;
    }
    const int n = Truncated(*count);
    // The bound is tested before anything is sized by n: a count of 4097 or -1 drops the entry
    // before its lists are allocated.
    if (n < 0 || n > VoiceLineTable::kMaxVariants) {
        Warn("entry " + who + " has a variant count of " + std::to_string(n) + "; skipped");
        return nullptr;
    }
    const JSONObject* keys = Values(node, VoiceLineTable::kKeys);
    const JSONObject* clips = Values(node, VoiceLineTable::kClips);
    const JSONObject* numbers = Values(node, VoiceLineTable::kNumbers);
    const JSONObject* subtitles = node.GetField(VoiceLineTable::kSubtitles);
    // Subtitles are optional, and without the member the entry keeps no resource list. A member
    // that is present but no list becomes null on the next line and then fails the length test
    // when n is above 0.
    const bool hasSubtitles = subtitles != nullptr;
    if (hasSubtitles) subtitles = Values(node, VoiceLineTable::kSubtitles);
    // An entry without variants (a new one saved by a tool) needs no value lists.
    auto shortOf = [n](const JSONObject* values) { return n > 0 && (values == nullptr || values->Count() < n); };
    // Longer lists pass, since the loop below reads the first n values. With n = 3, two keys drop
    // the entry, while five keys give it the first three.
    if (shortOf(keys) || shortOf(clips) || shortOf(numbers) || (hasSubtitles && shortOf(subtitles))) {
        Warn("entry " + who + " has fewer than " + std::to_string(n) + " keys, clips, subtitles or numbers; skipped");
        return nullptr;
    }

    auto entry = std::make_unique<VoiceLineEntry>();
    entry->id = Truncated(*id);
    const JSONObject* name = node.GetField(VoiceLineTable::kName);
    if (name != nullptr && name->IsString()) entry->name = name->str;
    entry->count = n;
    entry->flag = JsonDataFile::GetBool(&node, VoiceLineTable::kFlag, false);
    // The per-variant lists get their full size and their defaults here, so the loop can write by
    // index, and a value that does not parse leaves 0 in its own place without shifting the
    // others.
    entry->kindCodes.assign(static_cast<std::size_t>(n), 0);
    entry->flags.assign(static_cast<std::size_t>(n), false);
    entry->localisationKeys.emplace(static_cast<std::size_t>(n));
    entry->audioClipNames.emplace(static_cast<std::size_t>(n));
    entry->numbers.emplace(static_cast<std::size_t>(n), 0.0f);
    if (hasSubtitles) entry->subtitleResources.emplace(static_cast<std::size_t>(n));
    // These two lists are not part of the length test: a missing or short one leaves defaults and
    // does not drop the entry.
    const JSONObject* kinds = Values(node, VoiceLineTable::kKinds);
    const JSONObject* flags = Values(node, VoiceLineTable::kFlags);

    for (int j = 0; j < n; ++j) {
        const auto at = static_cast<std::size_t>(j);
        (*entry->localisationKeys)[at] = ValueText(*keys->list[at]);  // n > 0: the lists are there
        (*entry->audioClipNames)[at] = ValueText(*clips->list[at]);
        if (hasSubtitles) {
            std::string resource = ValueText(*subtitles->list[at]);
            if (!resource.empty() && resource.find(VoiceLineTable::kSubtitleNamePart) == std::string::npos)
                Warn("entry " + who + ": subtitle resource \"" + resource + "\" is outside the subtitle folder");
            (*entry->subtitleResources)[at] = std::move(resource);
        }
        // Going through ValueText lets the file hold the number bare or in quotation marks; both
        // reach the parser as the same digits.
        const std::string number = ValueText(*numbers->list[at]);
        if (std::optional<float> v = GameVariable::TryParseFloat(number))
            (*entry->numbers)[at] = *v;
        else
            Warn("entry " + who + ": number \"" + number + "\" does not parse; 0 taken");
        // Print keeps the quotation marks of a string, so the bare literal true sets the flag and
        // a quoted one does not.
        if (flags != nullptr && j < flags->Count()) entry->flags[at] = flags->list[at]->Print() == "true";
        // A missing list warns for each variant, while a list that merely ends early leaves the
        // remaining codes at 0 without a message.
        if (kinds == nullptr) {
            Warn("entry " + who + " has no kind code for variant " + std::to_string(j) + "; 0 taken");
        } else if (j < kinds->Count()) {
            const std::string kind = ValueText(*kinds->list[at]);
            if (std::optional<int> v = GameVariable::TryParseInt(kind))
                entry->kindCodes[at] = *v;
            else
                Warn("entry " + who + ": kind code \"" + kind + "\" does not parse; 0 taken");
        }
    }
    return entry;
}

// Writes a list as an object whose members share one item key. Values accepts an object as well as
// an array, and ParseEntry reads by position, so the repeated key does not matter to it.
template <class T, class Add>
void AddItems(JSONObject* entry, const char* key, const std::vector<T>& values, Add add) {
    JSONObject* object = entry->AddObject(key);
    for (const T& value : values) add(object, value);
}

}  // namespace

VoiceLineTable::VoiceLineTable() { Load(); }

void VoiceLineTable::Load() {
    nextId_ = 1;
    const std::string text = JsonDataFile::LoadText(PlatformPaths::GetVoiceLineTablePath());
    if (text.empty()) return;
    entries_.clear();
    try {
        Parse(text);
    } catch (const std::exception& e) {
        // A start-up load must not stop the game: a broken file gives an empty table.
        Warn(std::string("the table file does not parse: ") + e.what());
        // Parse may have stored some entries before it threw, so the half-read table goes,
        // together with the id it had reached.
        entries_.clear();
        nextId_ = 1;
    }
}

bool VoiceLineTable::Parse(const std::string& text) {
    // The text is parsed before anything is cleared, so a throw here leaves the old entries to a
    // direct caller; Load has cleared them itself.
    const std::unique_ptr<JSONObject> root = JSONObject::Parse(text);
    nextId_ = 1;
    entries_.clear();
    if (!root->IsObject()) return false;
    for (int i = 0; i < root->Count(); ++i) {
        std::unique_ptr<VoiceLineEntry> entry = ParseEntry(*root->list[static_cast<std::size_t>(i)], i);
        if (!entry) continue;
        // Keeps nextId_ one past the highest id accepted so far: ids 3, 9 and 5 give 10. The
        // INT32_MAX case avoids signed overflow, which is undefined behaviour.
        if (entry->id >= nextId_) nextId_ = entry->id == INT32_MAX ? INT32_MAX : entry->id + 1;
        entries_.push_back(std::move(entry));
    }
    // Entries without a name come first. Two of them compare as equal, as do two of the same name,
    // and the stable sort then keeps their file order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
        if (!a->name || !b->name) return !a->name && b->name.has_value();
        return *a->name < *b->name;
    });
    return true;
}

// Ids are not checked for duplicates on reading, so with a repeated id the first entry in the
// current order wins.
VoiceLineEntry* VoiceLineTable::FindById(int id) {
    for (const auto& entry : entries_)
        if (entry->id == id) return entry.get();
    return nullptr;
}

// The new entry goes to the end, not to a sorted place, and starts without name or variants. The
// table keeps ownership of what it returns.
VoiceLineEntry* VoiceLineTable::AddNew() {
    auto entry = std::make_unique<VoiceLineEntry>();
    entry->id = nextId_;
    if (nextId_ < INT32_MAX) ++nextId_;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

std::string VoiceLineTable::Serialize() {
    if (entries_.empty()) return {};
    const std::unique_ptr<JSONObject> root = JSONObject::CreateObject();
    const auto addText = [](JSONObject* o, const std::string& v) { o->AddField(kItem, v); };
    for (const auto& e : entries_) {
        JSONObject* node = root->AddObject(JsonDataFile::kEntryKey);
        node->AddField(kId, e->id);
        if (e->name) node->AddField(kName, *e->name);
        node->AddField(kCount, e->count);
        node->AddField(kFlag, e->flag);
        if (e->localisationKeys) AddItems(node, kKeys, *e->localisationKeys, addText);
        // An entry not filled in yet writes an empty list of clips.
        AddItems(node, kClips, e->audioClipNames.value_or(std::vector<std::string>{}), addText);
        if (e->subtitleResources) AddItems(node, kSubtitles, *e->subtitleResources, addText);
        if (e->numbers) AddItems(node, kNumbers, *e->numbers, [](JSONObject* o, float v) { o->AddField(kItem, v); });
        // The defaults are stored in the entry itself, so serialising can change the table. A
        // negative count is raised to 0 first, because converted to size_t it would become a huge
        // length.
        const auto n = static_cast<std::size_t>(std::max(0, e->count));
        if (e->kindCodes.empty()) e->kindCodes.assign(n, 0);
        if (e->flags.empty()) e->flags.assign(n, false);
        AddItems(node, kKinds, e->kindCodes, [](JSONObject* o, int v) { o->AddField(kItem, v); });
        AddItems(node, kFlags, e->flags, [](JSONObject* o, bool v) { o->AddField(kItem, v); });
    }
    return root->Print(true);
}

void VoiceLineTable::Save() { File::WriteAllText(PlatformPaths::GetVoiceLineTablePath(), Serialize()); }

void VoiceLineTable::RemoveAt(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        throw ArgumentOutOfRangeException("VoiceLineTable::RemoveAt: index " + std::to_string(index));
    // Destroys the entry, so pointers to it end here, and the entries behind it move down one
    // index. nextId_ is not lowered.
    entries_.erase(entries_.begin() + index);
}

int VoiceLineTable::IdAt(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size()))
        throw ArgumentOutOfRangeException("VoiceLineTable::IdAt: index " + std::to_string(index));
    return entries_[static_cast<std::size_t>(index)]->id;
}

// Compares addresses and not contents, so a copy of an entry gives -1.
int VoiceLineTable::IndexOf(const VoiceLineEntry* entry) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].get() == entry) return static_cast<int>(i);
    return -1;
}

// An entry without a name still gives an empty string, which keeps the positions equal to the
// indexes that RemoveAt and IdAt take.
std::vector<std::string> VoiceLineTable::GetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : entries_) names.push_back(entry->name.value_or(std::string()));
    return names;
}

}  // namespace game
