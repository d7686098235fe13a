// docs/MAP.md walks a newcomer through the code by file and function: every file it cites must
// exist, and every Class::Function it cites must be found in a file cited in the same item (a
// list item, a table row or a paragraph).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "engine/io/SourceTree.h"

namespace {

namespace fs = std::filesystem;

fs::path RepositoryRoot() { return fs::path(TANDEM_FIXTURES_DIR).parent_path().parent_path(); }

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code spans of one line: `...`.
std::vector<std::string> Spans(const std::string& line) {
    std::vector<std::string> spans;
    size_t at = 0;
    while ((at = line.find('`', at)) != std::string::npos) {
        const size_t end = line.find('`', at + 1);
        if (end == std::string::npos) break;
        spans.push_back(line.substr(at + 1, end - at - 1));
        at = end + 1;
    }
    return spans;
}

bool IsPath(const std::string& span) {
    static const std::regex path(R"(^(src|app|tests|bench|fuzz|scripts|assets|docs)/[A-Za-z0-9_./-]*$)");
    return std::regex_match(span, path);
}

// `Class::Function` or `Class::Function()`; namespaces and templates are not cited.
bool IsFunction(const std::string& span, std::string& cls, std::string& fn) {
    static const std::regex function(R"(^([A-Za-z_][A-Za-z0-9_]*)::(~?[A-Za-z_][A-Za-z0-9_]*)(\(\))?$)");
    std::smatch m;
    if (!std::regex_match(span, m, function)) return false;
    cls = m[1];
    fn = m[2];
    return true;
}

// A definition out of line (Class::Function), or a member declared inside the class's body
// in that file (an inline member of a class defined there).
bool FileHasFunction(const std::string& text, const std::string& cls, const std::string& fn) {
    if (text.find(cls + "::" + fn + "(") != std::string::npos) return true;
    const std::regex head("(class|struct) " + cls + R"(\b[^;{]*\{)");
    std::smatch m;
    if (!std::regex_search(text, m, head)) return false;
    // The class body: from its brace to the brace that closes it.
    size_t at = size_t(m.position(0) + m.length(0));
    int depth = 1;
    const size_t start = at;
    while (at < text.size() && depth > 0) {
        if (text[at] == '{') ++depth;
        else if (text[at] == '}') --depth;
        ++at;
    }
    const std::string body = text.substr(start, at - start);
    return std::regex_search(body, std::regex(R"(\b)" + fn + R"(\s*\()"));
}

// The items of a markdown text, each with the line it starts on: a list item or a table row
// runs until the next item or a blank line; its continuation lines are indented.
std::vector<std::pair<int, std::string>> Items(const std::string& text) {
    static const std::regex itemStart(R"(^(\s*([-*]|[0-9]+\.)\s|\||#))");
    std::vector<std::pair<int, std::string>> items;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool open = false;
    while (std::getline(lines, line)) {
        ++number;
        if (line.find_first_not_of(" \t") == std::string::npos) {
            open = false;
            continue;
        }
        if (!open || std::regex_search(line, itemStart)) {
            items.emplace_back(number, line);
            open = line[0] != '|' && line[0] != '#';
        } else {
            items.back().second += " " + line;
        }
    }
    return items;
}

TEST(CodeMapTest, EveryCitedFileAndFunctionExists) {
    const fs::path root = RepositoryRoot();
    const fs::path map = root / "docs" / "MAP.md";
    ASSERT_TRUE(fs::exists(map)) << map;
    int files = 0, functions = 0;
    for (const auto& [lineNumber, item] : Items(ReadAll(map))) {
        std::vector<fs::path> cited;
        for (const std::string& span : Spans(item)) {
            if (!IsPath(span)) continue;
            ++files;
            const fs::path path = root / span;
            EXPECT_TRUE(fs::exists(path)) << "MAP.md:" << lineNumber << " cites " << span << ", which does not exist";
            if (fs::is_regular_file(path)) cited.push_back(path);
        }
        for (const std::string& span : Spans(item)) {
            std::string cls, fn;
            if (!IsFunction(span, cls, fn)) continue;
            ++functions;
            bool found = false;
            for (const fs::path& path : cited) {
                found = found || FileHasFunction(ReadAll(path), cls, fn);
                // A header cited for a function defined in its source, and the other way round.
                for (const char* ext : {".h", ".cpp"}) {
                    fs::path sibling = path;
                    sibling.replace_extension(ext);
                    if (!found && sibling != path && fs::exists(sibling)) found = FileHasFunction(ReadAll(sibling), cls, fn);
                }
            }
            EXPECT_TRUE(found) << "MAP.md:" << lineNumber << " cites " << span
                               << (cited.empty() ? " in an item that cites no file" : ", not found in the item's files");
        }
    }
    // The map traces its flows hop by hop: a map that cites nothing checks nothing.
    EXPECT_GT(files, 20);
    EXPECT_GT(functions, 20);
}

TEST(CodeMapTest, TheCheckFindsWhatIsThereAndNothingElse) {
    const std::string text =
        "class Door : public Component {\npublic:\n    void Open() { open_ = true; }\n    bool IsOpen() const;\n};\n"
        "bool Door::IsOpen() const { return open_; }\nvoid Lock();\n";
    struct Case {
        const char* cls;
        const char* fn;
        bool found;
    } cases[] = {{"Door", "Open", true}, {"Door", "IsOpen", true}, {"Door", "Lock", false}, {"Gate", "Open", false}};
    for (const Case& c : cases) EXPECT_EQ(FileHasFunction(text, c.cls, c.fn), c.found) << c.cls << "::" << c.fn;
    std::string cls, fn;
    EXPECT_TRUE(IsFunction("Player::Step()", cls, fn));
    EXPECT_EQ(cls + "/" + fn, "Player/Step");
    EXPECT_FALSE(IsFunction("engine::Player::Step", cls, fn));
    EXPECT_TRUE(IsPath("src/engine/scene/Player.cpp"));
    EXPECT_FALSE(IsPath("Player.cpp"));
    const auto items = Items("1. one `a/b.h`\n   goes on\n2. two\n\n| row |\n| row2 |\nplain\ntext\n");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].second, "1. one `a/b.h`    goes on");
    EXPECT_EQ(items[2].first, 5);
    EXPECT_EQ(items[4].second, "plain text");
}

}  // namespace
