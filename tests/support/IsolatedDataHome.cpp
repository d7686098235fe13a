// Every test gets folders of its own for what the program keeps in the user's data and cache
// folders (saves, preferences, caches): a test that sets no data folder would otherwise read and
// write the user's real files, and share them with the tests before it and with other test runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "engine/io/Files.h"
#include "support/TestFolder.h"

namespace {

std::string currentFolder;  // the running test's, made at its start

class IsolatedDataHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        saved_ = {Get("XDG_DATA_HOME"), Get("XDG_CACHE_HOME")};
        std::string pattern = (std::filesystem::temp_directory_path() / "tandem-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        currentFolder = folder_ + "/files";
        std::filesystem::create_directories(currentFolder);
        ::setenv("XDG_DATA_HOME", (folder_ + "/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (folder_ + "/cache").c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Nothing may still write into the folder when it goes.
        engine::AsyncFileWrite::WaitForAll();
        Restore("XDG_DATA_HOME", saved_.first);
        Restore("XDG_CACHE_HOME", saved_.second);
        if (folder_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
        currentFolder.clear();
    }

    static std::optional<std::string> Get(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

    std::pair<std::optional<std::string>, std::optional<std::string>> saved_;
    std::string folder_;
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolatedDataHome);
    return true;
}();

}  // namespace

std::string testsupport::TestFolder() {
    if (!currentFolder.empty()) return currentFolder;
    // Outside a test (a suite's set-up): a folder of the process's own, left for the system.
    static std::string shared = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tandem-suite-XXXXXX").string();
        return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string(::testing::TempDir());
    }();
    return shared;
}
