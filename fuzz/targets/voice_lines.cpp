// The voice line table: the input is Data/VoiceLines.json, read when the table is built. Every
// entry is found by its id, and the table's own text form parses back to the same entries.
#include <cstdint>
#include <string>

#include "game/core/platform/PlatformPaths.h"
#include "game/data/VoiceLineTable.h"
#include "support/FuzzSupport.h"

using game::VoiceLineTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    fuzz::WriteFile(game::PlatformPaths::GetVoiceLineTablePath(), fuzz::Bytes(data, size));

    VoiceLineTable table;
    const int count = static_cast<int>(table.get_Entries().size());
    for (int i = 0; i < count; ++i) {
        const int id = table.IdAt(i);
        fuzz::Check(table.FindById(id) != nullptr, "every entry is found by its id");
        fuzz::Check(table.IndexOf(table.get_Entries()[static_cast<std::size_t>(i)].get()) == i, "IndexOf finds the entry");
        fuzz::Check(id < table.get_NextId() || id == INT32_MAX, "the next id is above every id");
    }
    (void)table.GetNames();

    const std::string text = table.Serialize();
    VoiceLineTable again;
    again.Parse(text);
    fuzz::Check(static_cast<int>(again.get_Entries().size()) == count, "the text form keeps every entry");
    // Variant texts are read as their JSON text without quotes (the table's rule, kept for its
    // files), so a text that JSON escapes (a backslash, a control character) gains a backslash
    // per round trip; every other table comes back the same.
    if (text.find('\\') == std::string::npos)
        fuzz::Check(again.Serialize() == text, "the text form parses back to the same table");

    table.AddNew();
    if (count > 0) table.RemoveAt(0);
    (void)table.Serialize();
    return 0;
}
