#pragma once
// Tests that read the game's own sources: every line of the game's and the demo's headers and
// sources that a check picks out, as "path:line: text" (the path from the source tree).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/SourceTree.h"

namespace testsupport {

// `skip` names the files the check does not read (by file name); `files` counts those read.
inline std::vector<std::string> PickGameSourceLines(const std::function<bool(const std::string& fileName)>& skip,
                                                    const std::function<bool(const std::string& line)>& pick,
                                                    std::size_t& files) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    files = 0;
    const fs::path tree(TANDEM_SOURCE_DIR);
    EXPECT_FALSE(tree.empty()) << "this build names no source tree";
    if (tree.empty()) return found;
    for (const char* folder : {"src/game", "src/demo"}) {
        EXPECT_TRUE(fs::is_directory(tree / folder)) << (tree / folder);
        if (!fs::is_directory(tree / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(tree / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
            if (skip(path.filename().string())) continue;
            ++files;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (pick(line)) found.push_back(fs::relative(path, tree).string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

}  // namespace testsupport
