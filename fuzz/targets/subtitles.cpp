// Subtitle files: the input is read as SubRip text and as XML timed text, the two forms of a
// clip's subtitles, and what is read goes to the dialog manager. A reader refuses what it cannot
// read with a reason and no entries, and never gives more entries than the text has blocks.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/presentation/cinematics/DialogManager.h"
#include "support/FuzzSupport.h"

using game::DialogManager;
using game::SubtitleEntry;

namespace {

void Use(DialogManager& dialog, const std::vector<SubtitleEntry>& entries) {
    dialog.PlayWithTimeSource({}, entries);
    fuzz::Check(dialog.get_Entries() == entries, "the dialog manager holds what it was given");
    dialog.Stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    const std::string text(fuzz::Bytes(data, size));
    DialogManager dialog;
    std::string error;

    const std::vector<SubtitleEntry> srt = DialogManager::ParseSrt(text, &error);
    fuzz::Check(srt.empty() != error.empty(), "a SubRip text gives entries or a reason, not both");
    const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                   std::count(text.begin(), text.end(), '\r'));
    fuzz::Check(srt.size() <= (lineEnds + 1) / 4, "at most one entry per block of four lines");
    Use(dialog, srt);

    // The language comes from the save file, so odd codes are outside input too.
    for (const char* language : {"en", "fr", "en' or '1'='1"}) {
        const std::vector<SubtitleEntry> timed = DialogManager::ParseTimedText(text, language, &error);
        fuzz::Check(error.empty() || timed.empty(), "a refused timed text gives no entries");
        fuzz::Check(timed.size() <= size / 8, "no more entries than the text has room for elements");
        Use(dialog, timed);
    }
    return 0;
}
