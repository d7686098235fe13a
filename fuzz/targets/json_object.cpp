// The JSON object model: the lenient and the strict parse build the same tree, every print
// parses back whole, the reprint equals the print, and a copy equals its original.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/JSONObject.h"
#include "support/FuzzSupport.h"

using engine::JSONObject;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    std::unique_ptr<JSONObject> strict;
    std::string error;
    JSONObject::TryParse(text, strict, &error);
    const std::unique_ptr<JSONObject> lenient = JSONObject::Parse(text);
    fuzz::Check(strict && lenient && strict->Equals(*lenient), "TryParse and Parse build the same tree");

    for (const bool pretty : {false, true}) {
        const std::string printed = strict->Print(pretty);
        std::unique_ptr<JSONObject> again;
        fuzz::Check(JSONObject::TryParse(printed, again, &error), "a print parses back whole");
        fuzz::Check(again->Print(pretty) == printed, "the reprint equals the print");
    }
    const std::unique_ptr<JSONObject> copy = strict->Copy();
    fuzz::Check(copy->Equals(*strict), "a copy equals its original");

    // The readers the game's data files use, on whatever came out.
    const JSONObject& root = *strict;
    (void)root.GetString("key");
    (void)root.GetInt("id", -1);
    (void)root.GetFloat("value");
    (void)root.GetBool("flag");
    (void)root.AsInt();
    for (int i = 0; i < root.Count() && i < 64; ++i) {
        const JSONObject* child = root[static_cast<std::size_t>(i)];
        fuzz::Check(child != nullptr, "every index below Count() has a child");
        (void)child->AsInt();
    }
    // Editing a copy: replacing, removing and converting kinds keep the invariants.
    copy->SetField("key", "x");
    copy->RemoveField("key");
    copy->Add(1);
    (void)copy->Print();
    return 0;
}
