// The demo level's content copied side by side into one scene, 1, 2, 4, 8 and 16 times: what a
// frame costs as the level grows (scripts/bench-scale.sh reads the cost per copy from these), and
// a reload of the demo level beside a plain tree parse of its file.
//
// A copy leaves out what a level holds once: the game root and the managers, cameras and UI,
// what game code finds by type as the one instance, and the two characters (their spawn points
// and what follows them), which the pair services hold once. A left-out object's other children
// stay in the copy, moved to where they stood. Copies sit on a grid in x and height around the
// original, far enough apart that nothing in one reaches another.
//
// Under callgrind, TANDEM_BENCH_FRAMES=N runs each of these for exactly N iterations, with
// instrumentation and collection on only around the measured work (valgrind --instr-atstart=no
// --collect-atstart=no).
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TANDEM_CALLGRIND 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "DemoLevelRun.h"

namespace {

using namespace engine;
using Doc = nlohmann::ordered_json;  // keeps the file's key order

// Iterations fixed from the environment (the callgrind runs), or 0 for google benchmark's choice.
int FixedIterations() {
    const char* text = std::getenv("TANDEM_BENCH_FRAMES");
    return text ? std::max(0, std::atoi(text)) : 0;
}

// Callgrind counts only between these two (no-ops when not under valgrind).
void MeasureBegin() {
#ifdef TANDEM_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_TOGGLE_COLLECT;
#endif
}
void MeasureEnd() {
#ifdef TANDEM_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
}

// Component types a level holds once.
const std::set<std::string>& HeldOnceTypes() {
    static const std::set<std::string> types = {
        // the game's root, its services and the level's managers
        "GameRoot", "RootBehaviour", "GameManager", "DemoCharacterSwitch", "DemoDebugViews",
        // cameras and UI
        "Camera", "Canvas", "EventSystem", "UIRoot", "RectTransform",
        // found by type as the one instance
        "WindManager", "TouchControlsController", "ScreenFader", "FrostEffect", "CullingRegistry",
        // the two characters and what follows them
        "CharacterSpawnPoint", "DemoCompanionRest", "ActiveCharacterWatcher"};
    return types;
}

std::string DemoPath() { return Path::Combine(Application::dataPath(), BuildSettings::Scenes().at(0).path); }

Doc ReadDoc(const std::string& path) { return Doc::parse(File::ReadAllText(path), nullptr, true, true); }

bool HasHeldOnceType(const Doc& objects) {
    for (const Doc& o : objects) {
        if (o.value("layer", Doc()) == "UI") return true;
        for (const Doc& c : o.value("components", Doc::array()))
            if (HeldOnceTypes().count(c.value("type", ""))) return true;
    }
    return false;
}

// The positions of [x, y] or [x, y, z] added up.
void AddPosition(Doc& position, double x, double y, double z) {
    if (!position.is_array()) position = Doc::array({0, 0, 0});
    while (position.size() < 2) position.push_back(0);
    position[0] = position[0].get<double>() + x;
    position[1] = position[1].get<double>() + y;
    if (position.size() > 2) position[2] = position[2].get<double>() + z;
    else if (z != 0) position.push_back(z);
}

bool HasTurnOrScale(const Doc& object) {
    const Doc t = object.value("transform", Doc::object());
    return t.contains("rotation") || t.contains("scale");
}

template <class F>
void ForEachValue(Doc& value, const F& f) {
    f(value);
    if (value.is_structured())
        for (auto& child : value) ForEachValue(child, f);
}

// The demo file with its content copied `copies` times in all (1: the file as it is).
std::string ScaledDemoText(int copies) {
    Doc doc = ReadDoc(DemoPath());
    const Doc objects = doc.at("objects");
    std::unordered_map<long, const Doc*> byId;
    long maxId = 0;
    for (const Doc& o : objects) {
        byId[o.value("id", -1L)] = &o;
        maxId = std::max(maxId, o.value("id", 0L));
        for (const Doc& c : o.value("components", Doc::array())) maxId = std::max(maxId, c.value("id", 0L));
    }
    const long idStride = maxId + 1;

    std::unordered_map<long, bool> heldOnce;
    for (const Doc& o : objects) {
        bool held = HasHeldOnceType(Doc::array({o}));
        if (!held && o.contains("prefab")) {
            const Doc prefab =
                ReadDoc(Path::Combine(Application::dataPath(), o["prefab"].get<std::string>() + ".prefab.json"));
            held = HasHeldOnceType(prefab.at("objects"));
        }
        heldOnce[o.value("id", -1L)] = held;
    }

    // Per kept object: its nearest kept ancestor (-1: none) and the offset of the left-out
    // objects between them; objects under a left-out one that turns or scales are left out too.
    struct Kept {
        const Doc* object;
        long parent = -1;
        double dx = 0, dy = 0, dz = 0;
    };
    std::vector<Kept> kept;
    std::unordered_set<long> keptIds;
    double minX = 0, maxX = 0;
    for (const Doc& o : objects) {
        if (heldOnce[o.value("id", -1L)]) continue;
        Kept k{&o};
        bool placeable = true;
        for (long p = o.value("parent", -1L); p >= 0 && byId.count(p);) {
            const Doc& parent = *byId[p];
            if (!heldOnce[p]) {
                k.parent = p;
                break;
            }
            if (HasTurnOrScale(parent)) {
                placeable = false;
                break;
            }
            const Doc at = parent.value("transform", Doc::object()).value("position", Doc::array({0, 0, 0}));
            k.dx += at.at(0).get<double>();
            k.dy += at.at(1).get<double>();
            k.dz += at.size() > 2 ? at[2].get<double>() : 0.0;
            p = parent.value("parent", -1L);
        }
        if (!placeable) continue;
        keptIds.insert(o.value("id", -1L));
        for (const Doc& c : o.value("components", Doc::array()))
            if (c.contains("id")) keptIds.insert(c["id"].get<long>());
        kept.push_back(k);
    }
    // The level's extent in x: every object's position up its parent chain (turns and scales of
    // the parents left out: this only sizes the gap), widened by half its own x scale.
    for (const Doc& o : objects) {
        double x = 0;
        int depth = 0;
        for (const Doc* at = &o; at != nullptr && depth < int(SceneFile::kMaxDepth); ++depth) {
            x += at->value("transform", Doc::object()).value("position", Doc::array({0})).at(0).get<double>();
            const long p = at->value("parent", -1L);
            at = byId.count(p) ? byId[p] : nullptr;
        }
        const Doc scale = o.value("transform", Doc::object()).value("scale", Doc(1.0));
        const double half = std::abs(scale.is_array() ? scale.at(0).get<double>() : scale.get<double>()) / 2;
        minX = std::min(minX, x - half);
        maxX = std::max(maxX, x + half);
    }
    // Far beyond any sensor, trigger or wind reach of the demo.
    const double spacing = std::ceil((maxX - minX + 300.0) / 100.0) * 100.0;

    std::set<std::string> uniqueIds;  // checkpoint-proof ids: each copy needs its own
    for (const Kept& k : kept)
        for (const Doc& c : k.object->value("components", Doc::array()))
            if (c.value("type", "") == "UniqueObjectId") uniqueIds.insert(c.at("fields").value("Id", ""));

    // The copies take the cells of a square grid in x and height nearest the original first, so
    // 16 copies stay within about 1 km of the origin: along one line they reached 4 km, where
    // single-precision positions keep the ropes' joints jittering awake, which measures the
    // distance rather than what a copy costs. (Not in depth: a camera looking along it would
    // see the copies there.)
    std::vector<std::pair<int, int>> cells;
    for (int i = -3; i <= 3; ++i)
        for (int k = -3; k <= 3; ++k)
            if (i != 0 || k != 0) cells.emplace_back(i, k);
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
        return a.first * a.first + a.second * a.second < b.first * b.first + b.second * b.second;
    });
    Doc& out = doc["objects"];
    for (int copy = 1; copy < copies && size_t(copy) <= cells.size(); ++copy) {
        const long shift = idStride * copy;
        const double x = spacing * double(cells[size_t(copy - 1)].first);
        const double y = spacing * double(cells[size_t(copy - 1)].second);
        const std::string suffix = " (copy " + std::to_string(copy) + ")";
        for (const Kept& k : kept) {
            Doc o = *k.object;
            o["id"] = o["id"].get<long>() + shift;
            if (k.parent >= 0) o["parent"] = k.parent + shift;
            else o.erase("parent");
            const double dx = k.dx + (k.parent < 0 ? x : 0.0);
            const double dy = k.dy + (k.parent < 0 ? y : 0.0);
            if (dx != 0 || dy != 0 || k.dz != 0) AddPosition(o["transform"]["position"], dx, dy, k.dz);
            if (o.contains("components"))
                for (Doc& c : o["components"]) {
                    if (c.contains("id")) c["id"] = c["id"].get<long>() + shift;
                    ForEachValue(c, [&](Doc& v) {
                        if (v.is_object() && v.contains("ref") && v["ref"].is_number_integer() &&
                            keptIds.count(v["ref"].get<long>()))
                            v["ref"] = v["ref"].get<long>() + shift;
                        else if (v.is_string() && uniqueIds.count(v.get<std::string>()))
                            v = v.get<std::string>() + suffix;
                    });
                }
            out.push_back(std::move(o));
        }
    }
    return doc.dump();
}

// The demo level, by its build index (copies 0) or with its content copied that many times, from
// a file of its own loaded as build index 0.
benchdemo::DemoLevelRun LoadedLevel(int copies) {
    return benchdemo::DemoLevelRun([copies](const std::string& dataDir) {
        if (copies == 0) return SceneManager::LoadLevelNow(0);
        const std::string scene = dataDir + "/" + Path::GetFileName(DemoPath());
        std::ofstream(scene) << ScaledDemoText(copies);
        return SceneManager::LoadSceneFile(scene, false, 0);
    });
}

constexpr int kStandingFrom = 300;

// One headless frame of the demo's content copied N times, the pair standing.
void BM_DemoScaleFrame(benchmark::State& state) {
    benchdemo::DemoLevelRun level = LoadedLevel(int(state.range(0)));
    if (!level.ok()) {
        state.SkipWithError("the scaled demo level did not load");
        return;
    }
    // The standing frame: 300 frames after the load (DemoLevelRun ran 151), when the ropes, the
    // raft and the crates of every copy have come to rest and sleep.
    level.player().Run(kStandingFrom - benchdemo::DemoLevelRun::kSettleFrames, benchdemo::kDelta);
    MeasureBegin();
    for (auto _ : state) level.Frame();
    MeasureEnd();
    state.counters["copies"] = double(state.range(0));
}

// The demo level loaded again over itself (the old scene unloaded, the file read and parsed,
// the objects built and woken); the frame after each reload runs untimed.
void BM_DemoLevelReload(benchmark::State& state) {
    benchdemo::DemoLevelRun level = LoadedLevel(0);
    if (!level.ok()) {
        state.SkipWithError("the demo level did not load");
        return;
    }
    for (auto _ : state) {
        MeasureBegin();
        const bool loaded = SceneManager::LoadLevelNow(0);
        MeasureEnd();
        state.PauseTiming();
        if (!loaded) state.SkipWithError("the demo level did not reload");
        level.Frame();
        state.ResumeTiming();
    }
}

// Baseline: the same file read and parsed into a JSON tree, as the level load reads it.
void BM_DemoLevelParseTree(benchmark::State& state) {
    const std::string path = DemoPath();
    for (auto _ : state) {
        MeasureBegin();
        Json doc = SceneFile::ReadFile(path, "Demo");
        MeasureEnd();
        benchmark::DoNotOptimize(doc);
    }
}

const bool registered = [] {
    const int fixed = FixedIterations();
    auto fix = [fixed](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMicrosecond);
        if (fixed > 0) b->Iterations(fixed);
        return b;
    };
    fix(benchmark::RegisterBenchmark("BM_DemoScaleFrame", BM_DemoScaleFrame))->RangeMultiplier(2)->Range(1, 16);
    fix(benchmark::RegisterBenchmark("BM_DemoLevelReload", BM_DemoLevelReload));
    fix(benchmark::RegisterBenchmark("BM_DemoLevelParseTree", BM_DemoLevelParseTree));
    return true;
}();

}  // namespace
