// The event bus's ids are written by name: every id game code raises or hears is a name of
// GameEventId, so a number written where an id goes (a cast of a literal, a literal given to the
// bus) is a fault, found by reading the game's and the demo's sources.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "support/GameSources.h"

namespace {

// The shapes of an id written as a number: a cast of a literal to the id type, an id made from a
// literal, or a literal as the id argument of the bus's raise, dispatch and listener calls.
const std::regex& NumberedIdPattern() {
    static const std::regex pattern(
        R"((GameEventId\s*[({]\s*\d)|(GameEventId\s+\w+\s*\{\s*\d)|(static_cast\s*<\s*(game::)?GameEventId\s*>\s*\(\s*\d))"
        R"(|(EventManager::Raise\w*\s*\(\s*\d)|(->\s*Dispatch\s*\(\s*\d))"
        R"(|((Add|Remove)Listener\s*\([^;]*,\s*\d+\s*\)))");
    return pattern;
}

// The code of a line, its comment cut off.
std::string CodeOf(const std::string& line) {
    const size_t comment = line.find("//");
    return comment == std::string::npos ? line : line.substr(0, comment);
}

bool WritesNumberedId(const std::string& line) { return std::regex_search(CodeOf(line), NumberedIdPattern()); }

TEST(EventIdCatalogue, TheScanFindsEachShapeOfANumberedId) {
    struct Case {
        const char* line;
        bool numbered;
    };
    const Case cases[] = {
        {"constexpr GameEventId kQuery = GameEventId(57);", true},
        {"constexpr GameEventId Failed = static_cast<GameEventId>(71);", true},
        {"auto id = static_cast< game::GameEventId >( 48 );", true},
        {"GameEventId id{75};", true},
        {"EventManager::Raise(76, gameObject());", true},
        {"EventManager::RaiseCreatingRoot(77);", true},
        {"bus->Dispatch(32, sender, &args);", true},
        {"bus->AddListener(handler, 58);", true},
        {"bus->RemoveListener(GameEventHandler::Bind(this, &X::On), 65);", true},
        {"EventManager::Raise(GameEventId::PanelChangesQuery, gameObject(), &question);", false},
        {"bus->RemoveListener(handler, GameEventId(was));", false},
        {"bus->AddListener(handler, GameEventId::LevelStarted);", false},
        {"if (self) Raise(0);", false},
        {"Dispatch(kLifted);", false},
        {"// the question is GameEventId(57)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WritesNumberedId(c.line), c.numbered) << c.line;
}

TEST(EventIdCatalogue, GameCodeNamesEveryEventId) {
    size_t files = 0;
    // The catalogue itself gives each name its number.
    const std::vector<std::string> found = testsupport::PickGameSourceLines(
        [](const std::string& name) { return name == "GameEventId.h"; }, WritesNumberedId, files);
    EXPECT_GT(files, 100u);
    std::string listing;
    for (const std::string& line : found) listing += line + "\n";
    EXPECT_TRUE(found.empty()) << "event ids written as numbers (name them in game/core/GameEventId.h):\n" << listing;
}

}  // namespace
