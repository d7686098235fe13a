#include "Journey.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SideView.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/CharacterId.h"
#include "game/core/GameManager.h"
#include "game/core/PlayState.h"
#include "game/core/VelocityTracker.h"
#include "game/state/Checkpoint.h"
#include "kits/widgets/PaintedLayoutCheck.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/UiPaintOrder.h"

namespace app {
namespace fs = std::filesystem;

namespace {

// A check of what the player sees and keeps, as one line reads it.
struct Check {
    enum class Kind { Text, NoText, TextWith, NoTextWith, Painted, NoPainted, State, Level, Checkpoint, Position, File, NoFile, Pixel, Quit };
    Kind kind = Kind::Text;
    std::string text;  // the text, state, level or checkpoint name, or file
    int number = -1;   // a level's build index or a checkpoint's order; -1: by name
    int character = 0;
    int axis = 0;  // 0 x, 1 y, 2 z
    enum class Op { Less, Greater, Between } op = Op::Greater;
    float low = 0.0f, high = 0.0f;
    int x = 0, y = 0;
    int r = 0, g = 0, b = 0, tolerance = 24;
    bool unlike = false;  // pixel: the colour must differ
};

// Words of a line: blanks separate them, double quotes hold a text with blanks (\" and \\
// inside), and a word that begins with '#' starts a comment.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& problem) {
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word += line[i++];
                }
            }
            if (!closed) {
                problem = "a quoted text is not closed";
                return false;
            }
            words.push_back(word);
            quoted.push_back(true);
            continue;
        }
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        words.push_back(word);
        quoted.push_back(false);
    }
    return true;
}

bool ParseInt(const std::string& word, int& out, int low, int high) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0 || v < low || v > high) return false;
    out = int(v);
    return true;
}

bool ParseFloat(const std::string& word, float& out) {
    char* end = nullptr;
    const float v = std::strtof(word.c_str(), &end);
    if (word.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseSize(const std::string& word, int& w, int& h) {
    char tail = 0;
    return std::sscanf(word.c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

bool ParseCharacter(const std::string& word, int& id) {
    if (word == "girl") id = game::CharacterId::Girl;
    else if (word == "fox") id = game::CharacterId::Fox;
    else return false;
    return true;
}

// A path inside a folder: relative, without "..".
bool InsidePath(const std::string& word) {
    const fs::path p(word);
    if (word.empty() || p.is_absolute()) return false;
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

constexpr int kMaxFrames = 10000000;

// A check from its words (the words after `expect`, `always`, or of `wait-until` before the limit).
bool ParseCheck(std::vector<std::string> words, const std::vector<bool>& quoted, Check& check, std::string& problem) {
    if (words.empty()) {
        problem = "no check named";
        return false;
    }
    const std::string kind = words[0];
    const auto one = [&](const char* what) {
        if (words.size() != 2) {
            problem = std::string("`") + kind + "` takes " + what;
            return false;
        }
        check.text = words[1];
        return true;
    };
    using K = Check::Kind;
    if (kind == "text" || kind == "no-text" || kind == "text-with" || kind == "no-text-with") {
        check.kind = kind == "text" ? K::Text : kind == "no-text" ? K::NoText : kind == "text-with" ? K::TextWith : K::NoTextWith;
        return one("one quoted text");
    }
    if (kind == "painted" || kind == "no-painted") {
        check.kind = kind == "painted" ? K::Painted : K::NoPainted;
        return one("an object's quoted name");
    }
    if (kind == "state") {
        check.kind = K::State;
        if (!one("a play state's name, as Playing")) return false;
        for (int s = 0; s <= 13; ++s)
            if (const char* name = game::PlayStateName(game::PlayState(s)); name && check.text == name) return true;
        problem = "'" + check.text + "' is not a play state (as Intro, Playing, Paused)";
        return false;
    }
    if (kind == "level" || kind == "checkpoint") {
        check.kind = kind == "level" ? K::Level : K::Checkpoint;
        if (!one("a number or a quoted name")) return false;
        if (!quoted[1] && !ParseInt(words[1], check.number, 0, 100000)) {
            problem = "`" + kind + "` takes a number or a quoted name, not '" + words[1] + "'";
            return false;
        }
        return true;
    }
    if (kind == "file" || kind == "no-file") {
        check.kind = kind == "file" ? K::File : K::NoFile;
        if (!one("a file name in the data folder")) return false;
        if (!InsidePath(check.text)) {
            problem = "'" + check.text + "' is not a path inside the data folder";
            return false;
        }
        return true;
    }
    if (kind == "quit") {
        check.kind = K::Quit;
        if (words.size() == 1) return true;
        problem = "`quit` takes nothing";
        return false;
    }
    if (kind == "girl" || kind == "fox" || kind == "object") {
        check.kind = K::Position;
        // A level object by its name (`object "Lift Platform" x < 12.3`), or a character.
        const size_t first = kind == "object" ? 2 : 1;
        if (kind == "object" && words.size() > 1) check.text = words[1];
        else ParseCharacter(kind, check.character);
        // "x> 12", "x > 12", "x>12" and "z between -0.1 0.1" read alike.
        std::vector<std::string> rest;
        for (size_t i = first; i < words.size(); ++i) {
            std::string w = words[i];
            if (i == first && w.size() > 1 && (w[1] == '<' || w[1] == '>')) {
                rest.push_back(w.substr(0, 1));
                w = w.substr(1);
            }
            if (w.size() > 1 && (w[0] == '<' || w[0] == '>')) {
                rest.push_back(w.substr(0, 1));
                w = w.substr(1);
            }
            rest.push_back(w);
        }
        const auto fail = [&] {
            const std::string who = kind == "object" ? "object \"NAME\"" : kind;
            problem = "a position check reads `" + who + " x > 12`, `" + who + " y < -3` or `" + who + " z between -0.1 0.1`";
            return false;
        };
        if (rest.size() < 3 || rest[0].size() != 1 || rest[0][0] < 'x' || rest[0][0] > 'z') return fail();
        check.axis = rest[0][0] - 'x';
        if ((rest[1] == "<" || rest[1] == ">") && rest.size() == 3 && ParseFloat(rest[2], check.low)) {
            check.op = rest[1] == "<" ? Check::Op::Less : Check::Op::Greater;
            return true;
        }
        if (rest[1] == "between" && rest.size() == 4 && ParseFloat(rest[2], check.low) && ParseFloat(rest[3], check.high) &&
            check.low <= check.high) {
            check.op = Check::Op::Between;
            return true;
        }
        return fail();
    }
    if (kind == "pixel") {
        check.kind = K::Pixel;
        const auto fail = [&] {
            problem = "a pixel check reads `pixel X Y ~#RRGGBB` (or `!~#RRGGBB`), with an optional tolerance per channel";
            return false;
        };
        if (words.size() != 4 && words.size() != 5) return fail();
        if (!ParseInt(words[1], check.x, 0, 16383) || !ParseInt(words[2], check.y, 0, 16383)) return fail();
        std::string colour = words[3];
        check.unlike = colour.rfind("!~", 0) == 0;
        if (check.unlike) colour = colour.substr(2);
        else if (colour.rfind('~', 0) == 0) colour = colour.substr(1);
        else return fail();
        unsigned value = 0;
        char tail = 0;
        if (colour.size() != 7 || std::sscanf(colour.c_str(), "#%6x%c", &value, &tail) != 1) return fail();
        check.r = int((value >> 16) & 0xff), check.g = int((value >> 8) & 0xff), check.b = int(value & 0xff);
        if (words.size() == 5 && !ParseInt(words[4], check.tolerance, 0, 255)) return fail();
        return true;
    }
    problem = "'" + kind + "' is not a check (text, no-text, text-with, no-text-with, painted, no-painted, state, level, checkpoint, girl, fox, "
              "file, no-file, pixel, quit)";
    return false;
}

std::string Normalised(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string Listed(const std::vector<kits::widgets::PaintedText>& texts) {
    if (texts.empty()) return "no text is painted";
    std::string out = "painted texts:";
    const float h = float(engine::Screen::height());
    size_t shown = 0;
    for (const auto& t : texts) {
        if (++shown > 60) {
            out += "\n    ... and " + std::to_string(texts.size() - 60) + " more";
            break;
        }
        out += "\n    \"" + Normalised(t.text) + "\" at " + kits::widgets::DescribeScreenRect(t.ink, h) + " (" + t.name + ")";
    }
    return out;
}

// The objects that paint something a player can see (either UI system), in painting order.
std::vector<std::string> PaintedObjects() {
    std::vector<std::string> names;
    const engine::Rect screen(0, 0, float(engine::Screen::width()), float(engine::Screen::height()));
    for (const kits::widgets::UiPaintItem& item : kits::widgets::UiPaintOrder::Build()) {
        if (const kits::widgets::WidgetDrawCommand* c = item.widget) {
            if (c->widget && c->color.a >= kits::widgets::kPaintedTextMinAlpha && c->rect.Overlaps(screen))
                names.push_back(c->widget->gameObject()->name());
        } else if (const engine::CanvasDrawCommand* c = item.canvas) {
            if (c->color.a >= kits::widgets::kPaintedTextMinAlpha && c->rect.Overlaps(screen)) names.push_back(c->name);
        }
    }
    return names;
}

std::string FilesIn(const fs::path& folder) {
    std::error_code ec;
    std::string out;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out += (out.empty() ? "" : ", ") + fs::relative(it->path(), folder, ec).string();
    return out.empty() ? "no file in " + folder.string() : "the files in " + folder.string() + ": " + out;
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

}  // namespace

struct Journey::Step {
    enum class Kind {
        Wait, Press, Hold, HoldUntil, Down, Up, Move, Click, ClickText, Pad, Screen, Expect, WaitUntil, Always, AlwaysOff, Layout,
        Screenshot, Place, Restart, ContentCopy, ContentTruncate, ContentGarbage,
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;  // the line as written, for messages
    int frames = 0;
    engine::KeyCode key = engine::KeyCode::None;
    int x = 0, y = 0;
    float px = 0, py = 0, pz = 0;
    bool hasZ = false;
    std::string text;
    int character = 0;
    long bytes = 0;
    std::vector<std::pair<int, int>> sizes;
    Check check;
    bool IsContent() const { return kind == Kind::ContentCopy || kind == Kind::ContentTruncate || kind == Kind::ContentGarbage; }
};

namespace {

using Step = Journey::Step;

bool ParseStep(const std::vector<std::string>& words, const std::vector<bool>& quoted, Step& step, std::string& problem) {
    const std::string& verb = words[0];
    const size_t n = words.size();
    using K = Step::Kind;
    const auto key = [&](size_t i) {
        step.key = engine::ParseKeyCodeName(words[i]);
        if (step.key != engine::KeyCode::None) return true;
        problem = "'" + words[i] + "' is not a key name (as Return, Space, D, Mouse0 or JoystickButton0)";
        return false;
    };
    const auto frames = [&](size_t i) {
        if (ParseInt(words[i], step.frames, 1, kMaxFrames)) return true;
        problem = "'" + words[i] + "' is not a number of frames (1 or more)";
        return false;
    };
    const auto usage = [&](const char* form) {
        problem = std::string("`") + verb + "` reads `" + form + "`";
        return false;
    };
    // Checks with a frame limit last: `wait-until CHECK N`, `hold-until KEY CHECK N`.
    const auto limitedCheck = [&](size_t from) {
        if (n < from + 2 || !frames(n - 1)) return false;
        return ParseCheck(std::vector<std::string>(words.begin() + long(from), words.end() - 1),
                          std::vector<bool>(quoted.begin() + long(from), quoted.end() - 1), step.check, problem);
    };
    if (verb == "wait") {
        step.kind = K::Wait;
        return n == 2 ? frames(1) : usage("wait FRAMES");
    }
    if (verb == "press" || verb == "down" || verb == "up") {
        step.kind = verb == "press" ? K::Press : verb == "down" ? K::Down : K::Up;
        return n == 2 ? key(1) : usage("press KEY");
    }
    if (verb == "hold") {
        step.kind = K::Hold;
        return n == 3 ? key(1) && frames(2) : usage("hold KEY FRAMES");
    }
    if (verb == "hold-until") {
        step.kind = K::HoldUntil;
        return n >= 4 ? key(1) && limitedCheck(2) : usage("hold-until KEY CHECK FRAMES");
    }
    if (verb == "move" || verb == "click") {
        step.kind = verb == "move" ? K::Move : K::Click;
        if (verb == "click" && n == 3 && words[1] == "text") {
            step.kind = K::ClickText;
            step.text = words[2];
            return true;
        }
        if (n == 3 && ParseInt(words[1], step.x, 0, 16383) && ParseInt(words[2], step.y, 0, 16383)) return true;
        return usage(verb == "move" ? "move X Y" : "click X Y` or `click text \"TEXT\"");
    }
    if (verb == "pad") {
        step.kind = K::Pad;
        step.text = n == 2 ? words[1] : "Gamepad";
        return n <= 2 ? true : usage("pad [NAME]");
    }
    if (verb == "screen") {
        step.kind = K::Screen;
        int w = 0, h = 0;
        if (n != 2 || !ParseSize(words[1], w, h)) return usage("screen WIDTHxHEIGHT");
        step.sizes.emplace_back(w, h);
        return true;
    }
    if (verb == "always" && n == 2 && words[1] == "off" && !quoted[1]) {
        step.kind = K::AlwaysOff;
        return true;
    }
    if (verb == "expect" || verb == "always") {
        step.kind = verb == "expect" ? K::Expect : K::Always;
        return ParseCheck(std::vector<std::string>(words.begin() + 1, words.end()),
                          std::vector<bool>(quoted.begin() + 1, quoted.end()), step.check, problem);
    }
    if (verb == "wait-until") {
        step.kind = K::WaitUntil;
        return n >= 3 ? limitedCheck(1) : usage("wait-until CHECK FRAMES");
    }
    if (verb == "layout") {
        step.kind = K::Layout;
        for (size_t i = 1; i < n; ++i) {
            int w = 0, h = 0;
            if (!ParseSize(words[i], w, h)) return usage("layout [WIDTHxHEIGHT ...]");
            step.sizes.emplace_back(w, h);
        }
        return true;
    }
    if (verb == "screenshot") {
        step.kind = K::Screenshot;
        step.text = n == 2 ? words[1] : "";
        return n == 2 ? true : usage("screenshot FILE");
    }
    if (verb == "place") {
        step.kind = K::Place;
        if ((n != 4 && n != 5) || !ParseCharacter(words[1], step.character) || !ParseFloat(words[2], step.px) ||
            !ParseFloat(words[3], step.py) || (n == 5 && !ParseFloat(words[4], step.pz)))
            return usage("place girl|fox X Y [Z]");
        step.hasZ = n == 5;
        return true;
    }
    if (verb == "restart") {
        step.kind = K::Restart;
        return n == 1 ? true : usage("restart");
    }
    if (verb == "content") {
        if (n == 2 && words[1] == "copy") {
            step.kind = K::ContentCopy;
            return true;
        }
        if (n == 4 && words[1] == "truncate" && InsidePath(words[2]) && ParseInt(words[3], step.x, 0, 1 << 30)) {
            step.kind = K::ContentTruncate;
            step.text = words[2];
            step.bytes = step.x;
            return true;
        }
        if (n == 3 && words[1] == "garbage" && InsidePath(words[2])) {
            step.kind = K::ContentGarbage;
            step.text = words[2];
            return true;
        }
        return usage("content copy`, `content truncate FILE BYTES` or `content garbage FILE");
    }
    problem = "'" + verb + "' is not a step (see tests/journeys/README.md)";
    return false;
}

}  // namespace

Journey::Journey() = default;
Journey::~Journey() = default;

std::unique_ptr<Journey> Journey::Load(const std::string& path, int afterLine, std::string& problem) {
    std::ifstream in(path);
    if (!in) {
        problem = "can't read the journey '" + path + "'";
        return nullptr;
    }
    std::unique_ptr<Journey> journey(new Journey());
    journey->path_ = path;
    std::string line;
    int number = 0;
    bool contentAllowed = true;  // content steps come before a run's first frame
    while (std::getline(in, line)) {
        ++number;
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string why;
        Step step;
        step.line = number;
        if (!SplitWords(line, words, quoted, why) || (!words.empty() && !ParseStep(words, quoted, step, why))) {
            problem = path + ":" + std::to_string(number) + ": " + why;
            return nullptr;
        }
        if (words.empty()) continue;
        step.source = Normalised(line.substr(0, line.find(" #")));
        if (step.IsContent() && !contentAllowed) {
            problem = path + ":" + std::to_string(number) +
                      ": content steps come at the start of a run (the first steps, or right after `restart`)";
            return nullptr;
        }
        contentAllowed = step.kind == Step::Kind::Restart || (contentAllowed && step.IsContent());
        if (number <= afterLine) continue;
        journey->steps_.push_back(std::move(step));
    }
    if (journey->steps_.empty() && afterLine == 0) {
        problem = path + ": the journey has no step";
        return nullptr;
    }
    return journey;
}

bool Journey::PrepareContent(const std::string& scratch, std::string& content, std::string& problem) {
    const fs::path copy = fs::path(scratch) / "content";
    while (first_ < steps_.size() && steps_[first_].IsContent()) {
        const Step& step = steps_[first_++];
        const std::string where = path_ + ":" + std::to_string(step.line) + ": " + step.source + ": ";
        std::error_code ec;
        if (step.kind == Step::Kind::ContentCopy) {
            fs::remove_all(copy, ec);
            fs::copy(content, copy, fs::copy_options::recursive, ec);
            if (ec) {
                problem = where + "can't copy '" + content + "' to '" + copy.string() + "': " + ec.message();
                return false;
            }
            content = copy.string();
            continue;
        }
        if (content != copy.string()) {
            problem = where + "breaks a copy of the content: `content copy` first";
            return false;
        }
        const fs::path file = copy / step.text;
        if (!fs::is_regular_file(file, ec)) {
            problem = where + "the content has no file '" + step.text + "'";
            return false;
        }
        if (step.kind == Step::Kind::ContentTruncate) {
            fs::resize_file(file, uintmax_t(step.bytes), ec);
        } else {
            // Bytes no loader reads as anything, as long as the file was.
            const uintmax_t size = std::max<uintmax_t>(fs::file_size(file, ec), 64);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (uintmax_t i = 0; i < size; ++i) out.put(char((i * 151 + 7) & 0xff));
            if (!out) ec = std::make_error_code(std::errc::io_error);
        }
        if (ec) {
            problem = where + "can't change '" + file.string() + "': " + ec.message();
            return false;
        }
    }
    return true;
}

// One run of the steps: the input it scripts, the checks that hold from a step on, and what a
// failure says.
struct Journey::Runner {
    Journey& journey;
    const std::function<bool()>& frame;
    engine::ScriptedInput& input;
    bool quit = false;
    std::vector<const Step*> always;
    const Step* current = nullptr;

    void Fail(const Step& step, const std::string& what, const std::string& seen) const {
        std::fprintf(stderr, "%s:%d: %s: %s (frame %d)\n    saw: %s\n", journey.path_.c_str(), step.line, step.source.c_str(),
                     what.c_str(), engine::Time::frameCount(), seen.c_str());
        if (current && current != &step)
            std::fprintf(stderr, "    during %s:%d: %s\n", journey.path_.c_str(), current->line, current->source.c_str());
    }

    // One frame of the program, then the checks that hold from now on. False (reported) when the
    // program had quit already or a lasting check failed.
    bool Frame() {
        if (quit) {
            Fail(*current, "the program has quit: nothing more to play", "the program asked to quit");
            return false;
        }
        quit = !frame();
        for (const Step* a : always) {
            std::string seen;
            if (!Evaluate(a->check, seen)) {
                Fail(*a, "the check stopped holding", seen);
                return false;
            }
        }
        return true;
    }
    bool Frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!Frame()) return false;
        return true;
    }

    static engine::Vector2 ScreenPoint(float x, float y) {
        // Journeys count from the top-left, as a screenshot shows; the engine from the bottom-left.
        return {x + 0.5f, float(engine::Screen::height()) - y - 0.5f};
    }

    bool Click(const engine::Vector2& at) {
        input.MoveMouse(at);
        if (!Frame()) return false;
        input.Press(engine::KeyCode::Mouse0);
        if (!Frame()) return false;
        input.Release(engine::KeyCode::Mouse0);
        return Frame();
    }

    static bool Evaluate(const Check& check, std::string& seen) {
        using K = Check::Kind;
        switch (check.kind) {
            case K::Text:
            case K::NoText:
            case K::TextWith:
            case K::NoTextWith: {
                const kits::widgets::PaintedFrame painted = kits::widgets::CollectPaintedFrame();
                const std::string wanted = Normalised(check.text);
                const bool part = check.kind == K::TextWith || check.kind == K::NoTextWith;
                const auto matches = [&](const std::string& painted) {
                    const std::string text = Normalised(painted);
                    return part ? text.find(wanted) != std::string::npos : text == wanted;
                };
                bool found = std::any_of(painted.texts.begin(), painted.texts.end(),
                                         [&](const auto& t) { return matches(t.text); });
                // The immediate-mode GUI paints over both (the intro card's foot, the developer pages).
                const std::vector<std::string> gui = engine::GUI::DrawnTexts();
                found = found || std::any_of(gui.begin(), gui.end(), matches);
                seen = Listed(painted.texts);
                if (!gui.empty()) {
                    seen += "\n    and by the immediate-mode GUI:";
                    for (const std::string& t : gui) seen += " \"" + t + "\"";
                }
                return found == (check.kind == K::Text || check.kind == K::TextWith);
            }
            case K::Painted:
            case K::NoPainted: {
                const std::vector<std::string> names = PaintedObjects();
                const bool found = std::find(names.begin(), names.end(), check.text) != names.end();
                seen = "painted objects:";
                for (size_t i = 0; i < names.size() && i < 80; ++i) seen += (i ? ", " : " ") + names[i];
                if (names.empty()) seen = "nothing is painted";
                return found == (check.kind == K::Painted);
            }
            case K::State: {
                const engine::Ref<game::GameManager> manager =
                    game::GameManager::get_HasInstance() ? game::GameManager::get_Instance() : engine::Ref<game::GameManager>();
                if (!manager) {
                    seen = "no game manager";
                    return false;
                }
                const char* name = game::PlayStateName(manager->get_State());
                seen = std::string("the play state ") + (name ? name : std::to_string(int(manager->get_State())).c_str());
                return name && check.text == name;
            }
            case K::Level: {
                seen = "level " + std::to_string(engine::Application::loadedLevel()) + " (" +
                       engine::Application::loadedLevelName() + ")";
                return check.number >= 0 ? engine::Application::loadedLevel() == check.number
                                         : engine::Application::loadedLevelName() == check.text;
            }
            case K::Checkpoint: {
                const engine::Ref<game::Checkpoint> current = game::Checkpoint::GetCurrent();
                if (!current) {
                    seen = "no current checkpoint";
                    return false;
                }
                seen = "checkpoint " + std::to_string(current->get_OrderIndex()) + " (" + current->gameObject()->name() + ")";
                return check.number >= 0 ? current->get_OrderIndex() == check.number
                                         : current->gameObject()->name() == check.text;
            }
            case K::Position: {
                const engine::Ref<engine::GameObject> character =
                    check.text.empty() ? game::CharacterLookup::GetCharacterObject(check.character) : engine::GameObject::Find(check.text);
                if (!character) {
                    seen = !check.text.empty() ? "no object \"" + check.text + "\" in the level"
                           : check.character == game::CharacterId::Girl ? "no girl in the level" : "no fox in the level";
                    return false;
                }
                const engine::Vector3 p = character->transform()->position();
                seen = Format("at x %.2f, y %.2f, z %.2f", double(p.x), double(p.y), double(p.z));
                const float v = check.axis == 0 ? p.x : check.axis == 1 ? p.y : p.z;
                if (check.op == Check::Op::Less) return v < check.low;
                if (check.op == Check::Op::Greater) return v > check.low;
                return v >= check.low && v <= check.high;
            }
            case K::File:
            case K::NoFile: {
                const fs::path folder = engine::Application::persistentDataPath();
                std::error_code ec;
                const bool exists = fs::exists(folder / check.text, ec);
                seen = FilesIn(folder);
                return exists == (check.kind == K::File);
            }
            case K::Pixel: {
                const int w = engine::Screen::width(), h = engine::Screen::height();
                if (check.x >= w || check.y >= h) {
                    seen = Format("a screen of %.0fx%.0f", w, h);
                    return false;
                }
                const engine::SideView::Image& image = engine::SideView::Render(w, h);
                const engine::Color32 p = image.GetPixel(check.x, check.y);
                char colour[16];
                std::snprintf(colour, sizeof colour, "#%02X%02X%02X", p.r, p.g, p.b);
                seen = std::string("the pixel is ") + colour;
                const bool near = std::abs(p.r - check.r) <= check.tolerance && std::abs(p.g - check.g) <= check.tolerance &&
                                  std::abs(p.b - check.b) <= check.tolerance;
                return near != check.unlike;
            }
            case K::Quit:
                seen = engine::Application::quitRequested() ? "the program asked to quit" : "the program goes on";
                return engine::Application::quitRequested();
        }
        return false;
    }

    bool Layout(const Step& step) {
        const int w0 = engine::Screen::width(), h0 = engine::Screen::height();
        std::vector<std::pair<int, int>> sizes = step.sizes;
        if (sizes.empty()) sizes.emplace_back(0, 0);
        std::string faults;
        for (const auto& [w, h] : sizes) {
            if (w > 0) {
                engine::Screen::SetResolution(w, h, engine::Screen::fullScreen());
                // The scalers, the roots and the layouts follow the screen in the frames after.
                if (!Frames(3)) return false;
            }
            const float height = float(engine::Screen::height());
            for (const kits::widgets::LayoutFault& fault : kits::widgets::CheckPaintedLayout())
                faults += "\n    " + (w > 0 ? std::to_string(w) + "x" + std::to_string(h) + ": " : std::string()) +
                          fault.Describe(height);
        }
        if (step.sizes.size() > 0 && (engine::Screen::width() != w0 || engine::Screen::height() != h0)) {
            engine::Screen::SetResolution(w0, h0, engine::Screen::fullScreen());
            if (!Frames(3)) return false;
        }
        if (faults.empty()) return true;
        Fail(step, "the painted texts are not laid out clean", "layout faults:" + faults);
        return false;
    }

    bool Place(const Step& step) {
        const engine::Ref<engine::GameObject> character = game::CharacterLookup::GetCharacterObject(step.character);
        if (!character) {
            Fail(step, "no such character in the level", "level " + engine::Application::loadedLevelName());
            return false;
        }
        const engine::Vector3 was = character->transform()->position();
        character->transform()->set_position({step.px, step.py, step.hasZ ? step.pz : was.z});
        // At rest where it is put, as if it had stood there.
        if (const auto tracker = character->GetComponent<game::VelocityTracker>()) tracker->Reset();
        if (const auto c = character->GetComponent<game::CharacterAnimBase>()) {
            c->SetVerticalSpeed(0.0f);
            c->SetHorizontalSpeed(0.0f);
            c->CachePositionY();
        }
        return true;
    }

    bool Run(const Step& step) {
        using K = Step::Kind;
        current = &step;
        switch (step.kind) {
            case K::Wait:
                // A wait ends with the program: the player waited while it closed.
                for (int i = 0; i < step.frames && !quit; ++i)
                    if (!Frame()) return false;
                return true;
            case K::Press:
                input.Tap(step.key);
                return Frame();
            case K::Hold:
                input.Press(step.key);
                if (!Frames(step.frames)) return false;
                input.Release(step.key);
                return true;
            case K::HoldUntil: {
                input.Press(step.key);
                std::string seen;
                for (int i = 0; i < step.frames && !Evaluate(step.check, seen); ++i)
                    if (!Frame()) return false;
                input.Release(step.key);
                if (Evaluate(step.check, seen)) return true;
                Fail(step, "the check did not come true within " + std::to_string(step.frames) + " frames", seen);
                return false;
            }
            case K::Down: input.Press(step.key); return true;
            case K::Up: input.Release(step.key); return true;
            case K::Move: input.MoveMouse(ScreenPoint(float(step.x), float(step.y))); return true;
            case K::Click: return Click(ScreenPoint(float(step.x), float(step.y)));
            case K::ClickText: {
                const kits::widgets::PaintedFrame painted = kits::widgets::CollectPaintedFrame();
                const std::string wanted = Normalised(step.text);
                // The topmost text of that wording.
                for (auto t = painted.texts.rbegin(); t != painted.texts.rend(); ++t)
                    if (Normalised(t->text) == wanted) return Click(t->ink.center());
                Fail(step, "no such text is painted to click", Listed(painted.texts));
                return false;
            }
            case K::Pad: input.ConnectJoystick(1, step.text); return true;
            case K::Screen:
                engine::Screen::SetResolution(step.sizes[0].first, step.sizes[0].second, engine::Screen::fullScreen());
                return true;
            case K::Expect: {
                std::string seen;
                if (Evaluate(step.check, seen)) return true;
                Fail(step, "the check failed", seen);
                return false;
            }
            case K::WaitUntil: {
                std::string seen;
                // Once the program has quit nothing changes any more.
                for (int i = 0; i < step.frames && !quit && !Evaluate(step.check, seen); ++i)
                    if (!Frame()) return false;
                if (Evaluate(step.check, seen)) return true;
                Fail(step, "the check did not come true within " + std::to_string(step.frames) + " frames", seen);
                return false;
            }
            case K::Always: {
                std::string seen;
                if (!Evaluate(step.check, seen)) {
                    Fail(step, "the check does not hold", seen);
                    return false;
                }
                always.push_back(&step);
                return true;
            }
            case K::AlwaysOff: always.clear(); return true;
            case K::Layout: return Layout(step);
            case K::Screenshot:
                if (engine::SideView::SavePNG(step.text, engine::Screen::width(), engine::Screen::height())) return true;
                Fail(step, "can't write the screenshot", step.text);
                return false;
            case K::Place: return Place(step);
            case K::Restart:
            case K::ContentCopy:
            case K::ContentTruncate:
            case K::ContentGarbage: return true;  // handled by the run
        }
        return true;
    }
};

bool Journey::ReadsPicture() const {
    return std::any_of(steps_.begin() + std::ptrdiff_t(first_), steps_.end(), [](const Step& step) {
        using K = Step::Kind;
        const bool checks = step.kind == K::Expect || step.kind == K::WaitUntil || step.kind == K::Always ||
                            step.kind == K::HoldUntil;
        return step.kind == K::Screenshot || (checks && step.check.kind == Check::Kind::Pixel);
    });
}

Journey::Outcome Journey::Run(engine::ScriptedInput& input, const std::function<bool()>& frame) {
    Runner runner{*this, frame, input, false, {}, nullptr};
    for (size_t i = first_; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        if (step.kind == Step::Kind::Restart) {
            restartLine_ = step.line;
            return Outcome::Restart;
        }
        if (!runner.Run(step)) return Outcome::Failed;
    }
    return Outcome::Passed;
}

bool StartProgramAgain(const std::vector<std::string>& arguments, std::string& problem) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    // The program's own file, wherever it was started from.
    execv("/proc/self/exe", argv.data());
    problem = std::string("can't start the program again: ") + std::strerror(errno);
    return false;
}

std::string MakeScratchFolder() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    std::string pattern = ((ec ? fs::path("/tmp") : base) / "tandem-journey-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace app
