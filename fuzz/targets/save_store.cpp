// The save store's reader: the input is the save text; it is stored mixed with the key, as the
// store writes its files, and read back by Load, and given to LoadFromText as it is. Whatever
// loaded must survive the store's own round trips unchanged: text form back through
// LoadFromText, and a real save (temp file, rename) read back by Load; a file the format check
// refused is left as it was.
#include <cstdint>
#include <string>

#include "engine/io/Files.h"
#include "game/core/StringUtils.h"
#include "game/core/AsyncSaveWriter.h"
#include "support/FuzzSupport.h"

using game::AsyncSaveWriter;

namespace {

void Exercise(const AsyncSaveWriter& store) {
    for (const auto& [key, value] : store.get_Entries()) {
        fuzz::Check(store.HasKey(key), "every entry's key is found");
        fuzz::Check(store.GetString(key) == value, "GetString answers the entry's text");
        (void)store.GetInt(key);
        (void)store.GetBool(key);
        (void)store.GetFloat(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    const std::string text(fuzz::Bytes(data, size));
    const std::string path =
        fuzz::WriteData("save.sav", game::StringUtils::MixWithKey(text, AsyncSaveWriter::get_MixKey()));

    AsyncSaveWriter store;
    store.Load(path);
    Exercise(store);

    AsyncSaveWriter fromText;
    fromText.LoadFromText(text);
    Exercise(fromText);

    // A damaged file keeps what came before the damage, which may lack the format markers; a
    // table that passes the format check must reload as it is.
    if (store.Validate()) {
        AsyncSaveWriter again;
        again.LoadFromText(store.ToText());
        fuzz::Check(again.get_Entries() == store.get_Entries(), "the text form reloads the same table");
    }

    // A file of another format version is the other version's: it is never written over.
    const bool refused = store.get_RefusesWrites();
    const engine::Bytes stored = engine::File::ReadAllBytes(path);
    store.Set("fuzz", std::string("written"));
    store.Save();
    // A save asked for during a write (the empty file's fresh markers) goes out from the
    // slot's per-frame update, as in the game.
    for (int frame = 0; frame < 10 && (store.get_IsWriting() || store.get_HasQueuedSave()); ++frame) {
        store.WaitForWrite();
        store.Update();
    }
    store.WaitForWrite();
    if (refused) {
        fuzz::Check(engine::File::ReadAllBytes(path) == stored, "a refused file is left as it was");
        return 0;
    }
    fuzz::Check(store.get_LastWriteSucceeded() == true, "the save was written");
    AsyncSaveWriter reloaded;
    reloaded.Load(path);
    fuzz::Check(reloaded.get_Entries() == store.get_Entries(), "a saved table loads back whole");
    return 0;
}
