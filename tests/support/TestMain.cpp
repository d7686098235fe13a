// The test program's entry point. Many tests share one process, so a test that crashes or hangs
// must still be named: the running test's name is kept where a signal handler and the
// sanitizers' death callback can print it, and a watchdog ends a test that runs past its limit
// (TANDEM_TEST_TIMEOUT seconds; 0 turns the watchdog off).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define TANDEM_TESTS_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TANDEM_TESTS_SANITIZED 1
#endif
#ifdef TANDEM_TESTS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// Written by the main thread between tests, read by handlers: a fixed buffer, no allocation.
char currentTest[1024] = "";
std::atomic<bool> named{false};   // currentTest names what runs now
std::atomic<bool> inTest{false};  // a test body runs: the watchdog's clock
std::atomic<long long> testStartedMs{0};

long long NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Async-signal-safe: write(2) only.
void WriteRaw(const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

std::atomic<bool> reported{false};

void ReportRunning(const char* what) {
    if (!named.load() || reported.exchange(true)) return;
    WriteRaw("\n[ ");
    WriteRaw(what);
    WriteRaw(" ] ");
    WriteRaw(currentTest);
    WriteRaw("\n");
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM};
struct sigaction previousActions[sizeof(kFatalSignals) / sizeof(kFatalSignals[0])];

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
    ReportRunning("CRASHED ");
    // Hand over to whoever handled the signal before (the sanitizer prints its report there).
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i) {
        if (kFatalSignals[i] != sig) continue;
        const struct sigaction& prev = previousActions[i];
        if ((prev.sa_flags & SA_SIGINFO) != 0 && prev.sa_sigaction != nullptr) {
            prev.sa_sigaction(sig, info, context);
            return;
        }
        if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler != nullptr) {
            prev.sa_handler(sig);
            return;
        }
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void InstallCrashNaming() {
    for (size_t i = 0; i < sizeof(kFatalSignals) / sizeof(kFatalSignals[0]); ++i) {
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ::sigaction(kFatalSignals[i], &action, &previousActions[i]);
    }
#ifdef TANDEM_TESTS_SANITIZED
    // A sanitizer report ends the process without a signal.
    __sanitizer_set_death_callback([] { ReportRunning("CRASHED "); });
#endif
}

// With TANDEM_TEST_JOURNAL naming a file (the supervisor below sets it), each test's start and
// end go there as they happen, so that what a dead process was running is known.
int journal = -1;

void Journal(char kind, const std::string& name) {
    if (journal < 0) return;
    const std::string line = std::string(1, kind) + " " + name + "\n";
    if (::write(journal, line.data(), line.size()) < 0) return;
}

class RunningTest : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
        Name(std::string(suite.name()) + " (the suite's set-up)");
    }
    void OnTestStart(const ::testing::TestInfo& info) override {
        const std::string name = std::string(info.test_suite_name()) + "." + info.name();
        Name(name);
        Journal('S', name);
        testStartedMs = NowMs();
        inTest = true;
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        inTest = false;
        Journal('E', std::string(info.test_suite_name()) + "." + info.name());
        Name(std::string(info.test_suite_name()) + " (after " + info.name() + ")");
    }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { named = false; }

    static void Name(const std::string& name) {
        named = false;
        std::strncpy(currentTest, name.c_str(), sizeof(currentTest) - 1);
        named = true;
    }
};

void StartWatchdog(long long limitSeconds) {
    std::thread([limitSeconds] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            if (!inTest.load() || NowMs() - testStartedMs.load() < limitSeconds * 1000) continue;
            const std::string limit = std::to_string(limitSeconds);
            ReportRunning("TIMEOUT ");
            WriteRaw(("The test above ran past its limit of " + limit +
                      " s (TANDEM_TEST_TIMEOUT); the run ends here.\n").c_str());
            std::_Exit(3);
        }
    }).detach();
}


// --- CTest entries -------------------------------------------------------------------------
// Each entry is one process, and starting the instrumented program costs about a second: small
// suites of one folder share an entry, a suite heavier than an entry should be is cut into parts,
// and a suite otherwise keeps its shared set-up in one process. Weights estimate a test's cost:
// the level tests play a loaded level and take far longer than a unit test.
// The longest a single test may run: the slowest take about a minute on a loaded machine.
constexpr int kTestLimitSeconds = 300;
constexpr double kEntries = 160;      // about this many entries in all
constexpr double kMinEntryWeight = 2;

// Seconds, about, that a test takes in the sanitized build.
double TestWeight(const std::string& suite, const std::string& file) {
    if (suite.find("Demo") != std::string::npos || file.find("/tests/game/level/Demo") != std::string::npos)
        return 15.0;
    for (const char* folder : {"/tests/game/ces/", "/tests/game/characters/", "/tests/game/ai/"})
        if (file.find(folder) != std::string::npos) return 0.8;
    for (const char* folder : {"/tests/game/triggers/", "/tests/game/presentation/"})
        if (file.find(folder) != std::string::npos) return 0.3;
    if (file.find("/tests/game/") != std::string::npos) return 0.1;
    return 0.03;
}

std::string Quoted(const std::string& text) { return "[==[" + text + "]==]"; }

struct SuiteTests {
    std::string name;
    std::string folder;  // of its source, below tests/
    std::vector<std::pair<std::string, double>> tests;
    double weight = 0;
};

struct Entry {
    std::string name;
    std::string filter;
    double weight = 0;
};

std::vector<SuiteTests> ListSuites() {
    std::vector<SuiteTests> suites;
    auto* unit = ::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const ::testing::TestSuite* suite = unit->GetTestSuite(s);
        SuiteTests entry{suite->name(), "", {}, 0};
        if (entry.name.rfind("DISABLED_", 0) == 0) continue;
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const ::testing::TestInfo* info = suite->GetTestInfo(t);
            if (std::string(info->name()).rfind("DISABLED_", 0) == 0) continue;
            const std::string file = info->file() != nullptr ? info->file() : "";
            if (entry.folder.empty()) {
                const size_t at = file.rfind("/tests/");
                const size_t slash = file.rfind('/');
                entry.folder = at == std::string::npos ? "" : file.substr(at + 7, slash - at - 7);
            }
            entry.tests.emplace_back(entry.name + "." + info->name(), TestWeight(entry.name, file));
            entry.weight += entry.tests.back().second;
        }
        if (!entry.tests.empty()) suites.push_back(std::move(entry));
    }
    return suites;
}

std::vector<Entry> PlanEntries(const std::vector<SuiteTests>& suites) {
    double total = 0;
    for (const SuiteTests& s : suites) total += s.weight;
    const double target = std::max(kMinEntryWeight, total / kEntries);
    std::vector<Entry> entries;
    std::vector<const SuiteTests*> pack;
    double packWeight = 0;
    auto flush = [&] {
        if (pack.empty()) return;
        Entry e;
        e.name = pack.size() == 1 ? pack[0]->name
                                  : pack[0]->folder + "[" + pack[0]->name + ".." + pack.back()->name + "]";
        for (const SuiteTests* s : pack) e.filter += (e.filter.empty() ? "" : ":") + s->name + ".*";
        e.weight = packWeight;
        entries.push_back(std::move(e));
        pack.clear();
        packWeight = 0;
    };
    for (const SuiteTests& suite : suites) {
        if (suite.weight > 1.5 * target) {
            flush();
            // Parts of about equal weight, in the suite's order.
            const int parts = static_cast<int>(std::ceil(suite.weight / target));
            const double share = suite.weight / parts;
            std::vector<Entry> made(1);
            for (const auto& [name, weight] : suite.tests) {
                if (made.back().weight > 0 && made.back().weight + weight / 2 > share &&
                    static_cast<int>(made.size()) < parts)
                    made.emplace_back();
                made.back().filter += (made.back().filter.empty() ? "" : ":") + name;
                made.back().weight += weight;
            }
            for (size_t i = 0; i < made.size(); ++i) {
                made[i].name = suite.name + "/part" + std::to_string(i + 1) + "of" + std::to_string(made.size());
                entries.push_back(std::move(made[i]));
            }
            continue;
        }
        if (!pack.empty() && (pack[0]->folder != suite.folder || packWeight + suite.weight > target)) flush();
        pack.push_back(&suite);
        packWeight += suite.weight;
    }
    flush();
    return entries;
}

int WriteCTestFile(const std::string& path, const std::string& supervisor) {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (n <= 0) return 1;
    exe[n] = '\0';
    const std::string program = std::string(exe).substr(std::string(exe).rfind('/') + 1);
    std::ofstream out(path, std::ios::trunc);
    out << "# Written by " << exe << " --tandem_ctest_file; do not edit.\n";
    for (const Entry& e : PlanEntries(ListSuites())) {
        const std::string test = program + "/" + e.name;
        // The per-test watchdog fires before CTest's own limit, so a hang is named.
        const int timeout = kTestLimitSeconds + 60 + static_cast<int>(e.weight * 4);
        out << "add_test(" << Quoted(test) << " " << Quoted(supervisor) << " " << Quoted(exe) << " "
            << Quoted("--gtest_filter=" + e.filter) << ")\n";
        out << "set_tests_properties(" << Quoted(test) << " PROPERTIES TIMEOUT " << timeout << " COST "
            << e.weight << " ENVIRONMENT " << Quoted("TANDEM_TEST_TIMEOUT=" + std::to_string(kTestLimitSeconds))
            << ")\n";
    }
    return out.good() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = std::getenv("TANDEM_TEST_JOURNAL"); path != nullptr && *path != '\0')
        journal = ::open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
    // With TANDEM_TEST_TIMES_DIR set, each process writes its tests' times and its peak memory
    // there, to weigh the entries and set the memory guard.
    static std::string timesDir;
    if (const char* dir = std::getenv("TANDEM_TEST_TIMES_DIR"); dir != nullptr && *dir != '\0') {
        timesDir = dir;
        ::testing::GTEST_FLAG(output) = "json:" + timesDir + "/" + std::to_string(::getpid()) + ".json";
        std::atexit([] {
            std::ifstream status("/proc/self/status");
            std::ofstream out(timesDir + "/" + std::to_string(::getpid()) + ".peak");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmHWM:", 0) == 0) out << line << "\n";
        });
    }
    ::testing::InitGoogleMock(&argc, argv);
    // --tandem_ctest_file=FILE SUPERVISOR: write the CTest entries, each run by the supervisor.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string arg = argv[i];
        const std::string flag = "--tandem_ctest_file=";
        if (arg.rfind(flag, 0) == 0) return WriteCTestFile(arg.substr(flag.size()), argv[i + 1]);
    }
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    InstallCrashNaming();
    long long limit = kTestLimitSeconds;
    if (const char* value = std::getenv("TANDEM_TEST_TIMEOUT"); value != nullptr && *value != '\0')
        limit = std::atoll(value);
    if (limit > 0) StartWatchdog(limit);
    return RUN_ALL_TESTS();
}
