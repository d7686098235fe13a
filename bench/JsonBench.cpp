// Parsing cost of the engine's JSON tree against nlohmann's own DOM, on a data-table-like
// document of about 1 MB (records of strings, numbers, booleans and small arrays).
#include "engine/io/JSONObject.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

// The text is built on the first call and kept in a function-local static, so every benchmark here
// reads the same bytes. Each one calls this before its timed loop, which keeps the building out of
// the measurement.
const std::string& TableText() {
    static const std::string text = [] {
        std::string out = "{";
        // The size is tested before each record is added, so the text ends slightly above
        // 1,000,000 bytes, never cut mid-record.
        for (int k = 0; out.size() < 1'000'000; ++k) {
            if (k > 0) out += ',';
            // Every record repeats the key "entry", so the root object is full of duplicates.
            // Record 3 gets weight 1.110000, active false and a last pos of 3.
            out += "\"entry\":{\"id\":" + std::to_string(k) + ",\"name\":\"record number " + std::to_string(k) +
                   "\",\"weight\":" + std::to_string(k * 0.37) + ",\"active\":" + (k % 3 ? "true" : "false") +
                   ",\"tags\":[\"a\",\"b\",\"c\"],\"pos\":[1.5,-2.25," + std::to_string(k % 97) + "]}";
        }
        return out + "}";
    }();
    return text;
}

void BM_JSONObjectParse(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        auto root = engine::JSONObject::Parse(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JSONObjectParse)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        // The tree is destroyed at the end of each iteration, so freeing it is timed too.
        auto root = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_JSONObjectPrint(benchmark::State& state) {
    // Parsed once outside the loop, so only the printing is timed.
    auto root = engine::JSONObject::Parse(TableText());
    for (auto _ : state) {
        std::string text = root->Print();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_JSONObjectPrint)->Unit(benchmark::kMillisecond);

}  // namespace
