// The one fuzzing program: every target is linked in under its own entry name, and the program
// runs the one its name picks (fuzz_<target>, a link to this program) or, failing that, the one
// TANDEM_FUZZ_TARGET names. libFuzzer re-runs the program by the same name for its -fork and
// -jobs modes, so the choice holds there too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define TANDEM_FUZZ_TARGET(name) extern "C" int TandemFuzz_##name(const uint8_t* data, size_t size);
#include "FuzzTargets.inc"
#undef TANDEM_FUZZ_TARGET

namespace {

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

constexpr Target kTargets[] = {
#define TANDEM_FUZZ_TARGET(name) {#name, &TandemFuzz_##name},
#include "FuzzTargets.inc"
#undef TANDEM_FUZZ_TARGET
};

int (*chosen)(const uint8_t*, size_t) = nullptr;

const Target* Find(const std::string& name) {
    for (const Target& target : kTargets)
        if (name == target.name) return &target;
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string name;
    if (*argc > 0 && (*argv)[0] != nullptr) {
        name = (*argv)[0];
        const std::size_t slash = name.find_last_of('/');
        if (slash != std::string::npos) name.erase(0, slash + 1);
        name = name.rfind("fuzz_", 0) == 0 ? name.substr(5) : std::string();
    }
    const Target* target = Find(name);
    if (target == nullptr) {
        const char* fromEnvironment = std::getenv("TANDEM_FUZZ_TARGET");
        if (fromEnvironment != nullptr) target = Find(fromEnvironment);
    }
    if (target == nullptr) {
        std::fprintf(stderr, "run as fuzz_<target> or set TANDEM_FUZZ_TARGET; the targets are:");
        for (const Target& each : kTargets) std::fprintf(stderr, " %s", each.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    chosen = target->run;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return chosen(data, size);
}
