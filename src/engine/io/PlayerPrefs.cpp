/*
 * Keeps typed settings in a map in memory and moves them to and from one JSON file. Each getter
 * and setter goes through Store::With, which takes the mutex, loads the file if no map is held
 * yet, and hands the map to a small lambda. Save turns the map into three sections, one per type,
 * and replaces the file; ParseStore does the reverse and reports whether it understood everything.
 * Load uses that report to put a damaged file aside before a later save can replace it.
 */
#include "engine/io/PlayerPrefs.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// File layout: {"ints": {key: int}, "floats": {key: number}, "strings": {key: text}}.
// Non-finite floats, which JSON numbers cannot hold, are written as "NaN", "Infinity", "-Infinity".
constexpr const char* kFileName = "PlayerPrefs.json";

// JSON numbers are held as double, so 0.1f is written as 0.10000000149011612 and narrows back to
// the same float. Left as a number, a NaN or an infinity would be dumped as null, which
// FloatFromJson refuses.
json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

std::optional<float> FloatFromJson(const json& value) {
    if (value.is_number()) {
        // Out of float range is an overflow to infinity, not undefined behaviour.
        const double wide = value.get<double>();
        if (std::fabs(wide) > FLT_MAX) return wide > 0 ? INFINITY : -INFINITY;
        return static_cast<float>(wide);
    }
    if (value == "NaN") return NAN;
    if (value == "Infinity") return INFINITY;
    if (value == "-Infinity") return -INFINITY;
    return std::nullopt;
}

// Only integers are taken: 3.0 is refused rather than converted, and so is 3000000000, which is
// above INT32_MAX (2147483647). A refusal makes ParseStore skip the entry and clear whole.
std::optional<int> IntFromJson(const json& value) {
    if (value.is_number_integer()) {
        const auto wide = value.get<std::int64_t>();
        if (wide >= INT32_MIN && wide <= INT32_MAX) return static_cast<int>(wide);
    } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT32_MAX) {
        return static_cast<int>(value.get<std::uint64_t>());
    }
    return std::nullopt;
}

// Reads what can be read; entries of the wrong shape are skipped rather than failing the whole
// file. `whole` tells whether everything in the file was understood.
std::map<std::string, Value> ParseStore(const std::string& text, bool& whole) {
    std::map<std::string, Value> store;
    whole = false;
    // With exceptions off, bad syntax gives a discarded value instead of a throw, and the caller
    // gets an empty map with whole still false.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return store;
    whole = true;
    for (const auto& [name, section] : root.items()) {
        // A missing section is no damage: {} reads as whole and empty. An unknown section does
        // count, because the next save would not write it back.
        if ((name != "ints" && name != "floats" && name != "strings") || !section.is_object()) whole = false;
    }
    auto section = [&](const char* name, auto&& read) {
        const auto it = root.find(name);
        if (it == root.end() || !it->is_object()) return;
        for (const auto& [key, value] : it->items()) {
            if (auto parsed = read(value)) store[key] = *parsed;
            else whole = false;
        }
    };
    section("ints", IntFromJson);
    section("floats", FloatFromJson);
    section("strings", [](const json& v) -> std::optional<std::string> {
        if (!v.is_string()) return std::nullopt;
        return v.get<std::string>();
    });
    return store;
}

std::string SerialiseStore(const std::map<std::string, Value>& store) {
    json root = {{"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    for (const auto& [key, value] : store) {
        if (const int* i = std::get_if<int>(&value)) {
            root["ints"][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            root["floats"][key] = FloatToJson(*f);
        } else {
            root["strings"][key] = std::get<std::string>(value);
        }
    }
    // Invalid UTF-8 in a key or value is repaired rather than failing the save.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Owns the map and its mutex. The mutex is not recursive and is held while With runs f, so f must
// not call back into PlayerPrefs or let a reference to the map escape.
class Store {
public:
    template <typename F>
    auto With(F&& f) {
        std::lock_guard lock(mutex_);
        if (!values_) Load();
        return f(*values_);
    }

    void Drop() {
        std::lock_guard lock(mutex_);
        values_.reset();
    }

    void Save() {
        std::lock_guard lock(mutex_);
        // Load has to come before the check, because it is what sets refused_. It also means that
        // a save before any access writes back what could be read from the file instead of an
        // empty store.
        if (!values_) Load();
        if (!refused_.empty()) {
            lastError_ = "the preferences file " + refused_ + " is kept as it is (" + refusedWhy_ + ")";
            return;
        }
        try {
            File::WriteAllTextAtomic(PlayerPrefs::FilePath(), SerialiseStore(*values_));
            lastError_.clear();
        } catch (const std::exception& e) {
            lastError_ = e.what();
        }
    }

    std::string LastError() {
        std::lock_guard lock(mutex_);
        return lastError_;
    }

private:
    void Load() {
        // The map is created before the file is touched, so a missing or unreadable file leaves an
        // empty store that counts as loaded and is not read again on each access.
        values_.emplace();
        refused_.clear();
        const std::string path = PlayerPrefs::FilePath();
        if (!File::Exists(path)) return;
        if (LoadOverCap(path)) return;
        std::string problem;
        try {
            bool whole = true;
            *values_ = ParseStore(File::ReadAllText(path), whole);
            if (!whole) problem = "it is damaged";
        } catch (const std::exception& e) {
            problem = e.what();  // unreadable reads as empty, as a damaged one does
        }
        if (problem.empty()) return;
        // The next save would replace the player's settings with what could be read: keep the
        // file aside first and say so.
        try {
            const std::string aside = File::KeepAside(path);
            Debug::LogWarning("Preferences file " + path + " could not be read whole (" + problem +
                              "); kept it as " + aside + " and went on with what could be read");
        } catch (const std::exception& e) {
            Debug::LogWarning("Preferences file " + path + " could not be read whole (" + problem +
                              ") nor kept aside (" + e.what() + ")");
        }
    }

    // Reading a file above the cap would take memory and time in proportion: it is moved aside
    // unread and the store starts empty. One that can't be moved is never written over.
    bool LoadOverCap(const std::string& path) {
        std::uintmax_t length = 0;
        try {
            length = File::Length(path);
        } catch (const std::exception&) {
            return false;  // the read says what is wrong
        }
        if (length <= PlayerPrefs::kMaxFileBytes) return false;
        // Shifting by 20 turns bytes into whole megabytes, rounded down: 20000000 bytes show as 19
        // MB, and the cap of 16777216 as 16 MB.
        const std::string size = std::to_string(length >> 20) + " MB, more than preferences can be (" +
                                 std::to_string(PlayerPrefs::kMaxFileBytes >> 20) + " MB)";
        try {
            const std::string aside = File::MoveAside(path);
            Debug::LogWarning("Preferences file " + path + " is " + size + ": not read, moved to " + aside);
        } catch (const std::exception& e) {
            // Save checks refused_ and leaves the file alone. After a successful move it stays
            // empty, so a save can create a new file at the path.
            refused_ = path;
            refusedWhy_ = size;
            Debug::LogWarning("Preferences file " + path + " is " + size + ": not read, and nothing is saved over it (" +
                              e.what() + ")");
        }
        return true;
    }

    std::mutex mutex_;
    // No value means not loaded yet or dropped; an empty map means loaded with no keys.
    std::optional<std::map<std::string, Value>> values_;
    std::string lastError_;
    std::string refused_;
    std::string refusedWhy_;
};

Store& Prefs() {
    static Store store;
    return store;
}

template <typename T>
T Get(const std::string& key, T defaultValue) {
    // get_if gives null when the key holds another type, with no conversion: after
    // SetInt("volume", 3), GetFloat("volume", 0.5f) returns 0.5. The result is a copy made under
    // the lock.
    return Prefs().With([&](auto& values) {
        const auto it = values.find(key);
        if (it == values.end()) return defaultValue;
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    });
}

void Set(const std::string& key, Value value) {
    Prefs().With([&](auto& values) { values[key] = std::move(value); });
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return Prefs().With([&](auto& values) { return values.count(key) > 0; });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Prefs().With([&](auto& values) { values.erase(key); });
}

void PlayerPrefs::DeleteAll() {
    // Clearing keeps the store loaded, so the old file is not read back and a save then writes
    // three empty sections.
    Prefs().With([](auto& values) { values.clear(); });
}

void PlayerPrefs::Save() { Prefs().Save(); }
std::string PlayerPrefs::LastSaveError() { return Prefs().LastError(); }

std::string PlayerPrefs::FilePath() { return Path::Combine(Application::persistentDataPath(), kFileName); }

void PlayerPrefs::ReloadForTests() { Prefs().Drop(); }

}  // namespace engine
