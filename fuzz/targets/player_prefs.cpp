// The preferences file: whatever the file holds, reads answer (typed, with defaults), a save
// writes what was set, and a restart reads it back.
#include <cstdint>
#include <string>

#include "engine/io/PlayerPrefs.h"
#include "support/FuzzSupport.h"

using engine::PlayerPrefs;

// Keys that the input lacks, and the empty key, are read too, so the defaults get used as well as
// stored values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    fuzz::WriteData("PlayerPrefs.json", fuzz::Bytes(data, size));
    // Reloading after the write makes the reads below answer from this input, not from what the
    // static store held before.
    PlayerPrefs::ReloadForTests();
    for (const char* key : {"Language", "volume", "a", "", "input_vibration"}) {
        (void)PlayerPrefs::HasKey(key);
        (void)PlayerPrefs::GetInt(key, 7);
        (void)PlayerPrefs::GetFloat(key, 0.5f);
        (void)PlayerPrefs::GetString(key, "x");
    }
    // 0.25 is a power of two, so text can hold it exactly and the check below may use ==; the
    // string brings quotes and multi-byte UTF-8.
    PlayerPrefs::SetInt("fuzz.int", -3);
    PlayerPrefs::SetFloat("fuzz.float", 0.25f);
    PlayerPrefs::SetString("fuzz.text", "tandem \"girl\" \xE2\x80\x94 fox");
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::Save();
    fuzz::Check(PlayerPrefs::LastSaveError().empty(), "the preferences were saved");

    // Without this second reload the checks could pass from memory alone, whatever Save wrote.
    PlayerPrefs::ReloadForTests();
    fuzz::Check(PlayerPrefs::GetInt("fuzz.int") == -3, "an int survives a restart");
    fuzz::Check(PlayerPrefs::GetFloat("fuzz.float") == 0.25f, "a float survives a restart");
    fuzz::Check(PlayerPrefs::GetString("fuzz.text") == "tandem \"girl\" \xE2\x80\x94 fox", "a text survives a restart");
    fuzz::Check(!PlayerPrefs::HasKey("a"), "a deleted key stays deleted");
    return 0;
}
