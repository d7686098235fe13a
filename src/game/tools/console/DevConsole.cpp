/*
 * Turns text into queued console lines and runs them, a bounded number per frame. Typed input,
 * script files and callers of ExecuteScriptLine meet in QueuePieces, which splits, filters and
 * echoes; RunQueue later takes the lines in order and Dispatch looks up their first word. Commands
 * and variables each sit in a vector that keeps insertion order, with a map from name to index
 * beside it, so vector and map must change together. runningDepth_ and runningRemote_ describe the
 * line being run, which is how lines queued by a script or a remote line inherit nesting and
 * origin.
 */
#include "game/tools/console/DevConsole.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Encoding.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/DebugLog.h"
#include "game/state/GameStateVariables.h"

namespace game {

// Empty until it is assigned; Dispatch tests it first, since calling an empty std::function
// throws.
std::function<std::optional<std::string>(const std::string&)> DevConsole::gameStateText;

namespace {

constexpr const char* kBanner = "Tandem developer console";
// Key codes for KeyHeld; both keys must be down for the toggle key to open the window.
constexpr int kLeftControl = 306;
constexpr int kLeftAlt = 308;

// Empty pieces vanish, so "a;;b;" split at ';' gives "a" and "b". Blanks around a piece stay in it
// and are dealt with by SplitWords.
std::vector<std::string> SplitPieces(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// Script lines end with CRLF, LF or CR; empty lines are dropped.
std::vector<std::string> SplitScriptLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// compare clamps the count to the text's length, so a text shorter than the prefix is unequal
// rather than read past its end. An empty prefix matches.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool IsControlChar(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Removes one UTF-8 code point, not one byte. Bytes of the form 10xxxxxx continue a character, so
// the loop walks back to the lead byte: for 'a' followed by C3 A9 it starts at index 2, stops at 1
// and leaves "a".
void PopCodePoint(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

// A query installed on the port replaces the GUI's own key state entirely; the two are not
// combined.
bool KeyDown(int code) { return DevConsole::keyDownQuery ? DevConsole::keyDownQuery(code) : GuiInput::GetKeyDown(code); }
bool KeyHeld(int code) { return DevConsole::keyHeldQuery ? DevConsole::keyHeldQuery(code) : GuiInput::GetKey(code); }

// Drops from the front, so the oldest entries go first. The container needs pop_front, which a
// vector lacks.
template <class Container>
void PushCapped(Container& list, const std::string& text, std::size_t cap) {
    list.push_back(text);
    while (list.size() > cap) list.pop_front();
}

}  // namespace

DevConsole::DevConsole() {
    RegisterOwnCommands();
    Print(kBanner);
}

DevConsole* DevConsole::get_Instance() { return GameRoot::Find<DevConsole>(); }

bool DevConsole::get_IsRestricted() const { return FeatureQuery::ConstantTrue(); }

bool DevConsole::RegisterCommand(const std::string& name, const std::string& help,
                                 const ConsoleCommandHandler& handler, bool open) {
    if (commandIndex_.count(name) != 0) return false;
    // The index is taken before push_back, while size() still equals the new entry's position.
    commandIndex_[name] = commands_.size();
    commands_.push_back({name, help, handler, open});
    return true;
}

bool DevConsole::TryGetVariable(const std::string& name, std::shared_ptr<GameVariable>& value) const {
    const auto it = variableIndex_.find(name);
    if (it == variableIndex_.end()) return false;
    value = variables_[it->second].second;
    return true;
}

void DevConsole::AddVariable(const std::string& name, std::shared_ptr<GameVariable> value) {
    // Turning null away here lets Dispatch, IsLineAllowed and CompleteInput use a stored record
    // without testing the pointer inside it.
    if (!value) return;
    const auto it = variableIndex_.find(name);
    if (it != variableIndex_.end()) {
        // Replacing in place keeps the index right and the name's position in the listing. A raw
        // pointer from FindVariable to the old record may dangle afterwards.
        variables_[it->second].second = std::move(value);
        return;
    }
    variableIndex_[name] = variables_.size();
    variables_.emplace_back(name, std::move(value));
}

std::vector<std::string> DevConsole::GetVariableNames() const {
    std::vector<std::string> names;
    for (const auto& [name, value] : variables_) names.push_back(name);
    return names;
}

// The pointer leads into commands_, so a later RegisterCommand can invalidate it by growing the
// vector.
const ConsoleCommandEntry* DevConsole::FindCommand(const std::string& name) const {
    const auto it = commandIndex_.find(name);
    return it == commandIndex_.end() ? nullptr : &commands_[it->second];
}

GameVariable* DevConsole::FindVariable(const std::string& name) const {
    const auto it = variableIndex_.find(name);
    return it == variableIndex_.end() ? nullptr : variables_[it->second].second.get();
}

void DevConsole::Print(const std::string& text) { PushCapped(output_, text, kMaxOutputLines); }

void DevConsole::Enqueue(const std::string& text, int depth, bool remote) {
    if (pending_.size() >= kMaxPendingLines) {
        // The notice appears once per full spell: the flag stays set until a line fits again, so a
        // long run of dropped lines does not push the useful output out of the list.
        if (!queueFullReported_) Print("Console queue full; lines dropped");
        queueFullReported_ = true;
        return;
    }
    queueFullReported_ = false;
    pending_.push_back({text, depth, remote});
}

void DevConsole::QueuePieces(const std::string& text, int depth, bool remote) {
    for (const std::string& piece : SplitPieces(text, kCommandSeparator)) {
        // Whatever the source (a typed line, a script the user could edit, a network peer),
        // a line never gets more than a typed line would.
        if (!IsLineAllowed(piece)) {
            Print(piece);
            continue;
        }
        Print(kQueueEchoPrefix + piece);
        Enqueue(piece, depth, remote);
    }
}

// Taking over runningDepth_ keeps the nesting count when a command inside a script queues more
// text. Between lines the depth is 0, the value for typed text.
void DevConsole::ExecuteScriptLine(const std::string& text, LineOrigin origin) {
    QueuePieces(text, runningDepth_, origin == LineOrigin::Remote || runningRemote_);
}

std::vector<std::string> DevConsole::SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        // A word that is just "=" is dropped, so "speed = 5" and "speed 5" both give "speed" and
        // "5". Without blanks "speed=5" stays one word.
        if (!word.empty() && word != kFieldSeparator) words.push_back(word);
        word.clear();
    };
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') flush();
        else word.push_back(c);
    }
    flush();
    return words;
}

void DevConsole::ExecuteLine(const std::string& line) {
    if (line.empty()) return;
    // Recorded before dispatch, so comments, unknown names, refused commands and script lines
    // enter the history as well.
    AddHistory(line);
    Dispatch(line, SplitWords(line));
}

void DevConsole::AddHistory(const std::string& line) {
    PushCapped(history_, line, kMaxHistory);
    // historyIndex_ names the entry the next Up key shows; a new line moves it back to the newest
    // one.
    historyIndex_ = static_cast<int>(history_.size()) - 1;
}

// A command hides a variable of the same name, and a game state variable hides a console variable.
// A line of blanks has no words and is ignored, and a comment stops before the echo. An unknown
// name leaves nothing but the echo.
void DevConsole::Dispatch(const std::string& line, const std::vector<std::string>& words) {
    if (words.empty()) return;
    if (StartsWith(line, kCommentPrefix)) return;
    Print(line);
    if (const ConsoleCommandEntry* command = FindCommand(words[0])) {
        if (get_IsRestricted() && !command->open) return;
        // A copy: the handler may register commands and move the table.
        const ConsoleCommandHandler handler = command->handler;
        if (handler) handler(line, words);
        return;
    }
    // Console variables are reached only while the game's state is: a game manager and the
    // game state variables must exist.
    if (!Singleton<GameManager>::get_Instance()) return;
    if (GameRoot::Find<GameStateVariables>() == nullptr) return;
    if (gameStateText) {
        // Game state variables can be read here but not set: further words are ignored, so "name
        // 5" just prints the current text.
        if (std::optional<std::string> text = gameStateText(words[0])) {
            Print(words[0] + kFieldSeparator + *text);
            return;
        }
    }
    GameVariable* variable = FindVariable(words[0]);
    if (variable == nullptr) return;
    // A developer-only variable is neither shown nor set from a line in restricted mode, even
    // when the line was queued before the variable was declared.
    if (get_IsRestricted() && variable->get_Flags() == 0) return;
    if (words.size() == 1) {
        Print(words[0] + kFieldSeparator + variable->get_AsString());
        return;
    }
    variable->SetFromString(words[1]);
    // Reads the value back, so the output shows what the record now holds rather than what was
    // typed.
    Print(words[0] + kAssignmentSeparator + variable->get_AsString());
}

void DevConsole::RunQueue() {
    // Bounded per call, so a script that queues itself cannot hold a frame forever.
    for (int budget = kMaxLinesPerRun; !pending_.empty() && budget > 0; --budget) {
        // Tested before each line, so a wait set by one line already holds the next. With
        // waitFrame_ at 120 nothing runs in frame 119 and the queue resumes in frame 120; the
        // initial -1 holds nothing back.
        if (Time::frameCount() < waitFrame_) return;
        // Moved out and popped before it runs, because its handler may add to pending_.
        PendingLine line = std::move(pending_.front());
        pending_.pop_front();
        // Restoring in a destructor brings depth and origin back even when a handler throws;
        // otherwise text queued later would still count as part of that script or remote line.
        struct RunningScope {
            int& depth;
            bool& remote;
            int savedDepth;
            bool savedRemote;
            ~RunningScope() {
                depth = savedDepth;
                remote = savedRemote;
            }
        } scope{runningDepth_, runningRemote_, runningDepth_, runningRemote_};
        runningDepth_ = line.depth;
        runningRemote_ = line.remote;
        ExecuteLine(line.text);
    }
}

void DevConsole::ExecFile(const std::string& path) {
    // A file's lines sit one level below the line that named it: a file run from a typed line is
    // level 1, and one named by a level 8 line would be level 9 and is refused. A script that runs
    // itself therefore ends.
    const int depth = runningDepth_ + 1;
    if (depth > kMaxScriptDepth) {
        Print("Script nesting too deep: " + path);
        return;
    }
    const std::string text = PlatformPaths::ReadScriptText(path);
    if (text.empty()) {
        DebugLog::Log("DevConsole: script not found: " + path);
        return;
    }
    // These lines go to the back of the queue, so they run after whatever was already waiting, not
    // at the place of the line that named the file.
    for (const std::string& line : SplitScriptLines(text)) QueuePieces(line, depth, runningRemote_);
}

void DevConsole::SetVariableFromText(const std::string& name, const std::string& text) {
    GameVariable* existing = FindVariable(name);
    // Int is tried before float, because a whole number such as 5 would otherwise be stored as a
    // float. An existing record is changed through its setters, so pointers to it stay valid.
    if (const std::optional<int> i = GameVariable::TryParseInt(text)) {
        if (existing != nullptr) existing->SetInt(*i);
        else AddVariable(name, GameVariable::CreateInt(*i, false));
    } else if (const std::optional<float> f = GameVariable::TryParseFloat(text)) {
        if (existing != nullptr) existing->SetFloat(*f);
        else AddVariable(name, GameVariable::CreateFloat(*f, false));
    } else {
        if (existing != nullptr) existing->SetFromString(text);
        else AddVariable(name, GameVariable::CreateString(text, false));
    }
}

// Looks at the first word of each piece and judges variables only; a closed command passes here
// and is refused by Dispatch when the line runs.
bool DevConsole::IsLineAllowed(const std::string& text) const {
    if (!get_IsRestricted()) return true;
    for (const std::string& piece : SplitPieces(text, kCommandSeparator)) {
        const std::vector<std::string> words = SplitWords(piece);
        if (words.empty()) continue;
        const GameVariable* variable = FindVariable(words[0]);
        if (variable != nullptr && variable->get_Flags() == 0) return false;
    }
    return true;
}

void DevConsole::RunStartupScript() {
    try {
        ExecFile(PlatformPaths::GetConsoleStartupScriptPath());
    } catch (const std::exception& e) {
        DebugLog::Log(std::string("DevConsole: start-up script failed: ") + e.what());
    }
    // ExecFile only queues; this runs the first share at once instead of at the first update.
    RunQueue();
}

void DevConsole::UpdateToggle() {
    // Opening needs both modifiers held, closing just the toggle key.
    if (!FeatureQuery::ConstantFalse() && KeyDown(kToggleKey)) {
        if (visible_) {
            visible_ = false;
            if (inputEnabledHandler) inputEnabledHandler(1);
            Screen::set_lockCursor(false);
        } else if (KeyHeld(kLeftControl) && KeyHeld(kLeftAlt)) {
            visible_ = true;
            if (inputEnabledHandler) inputEnabledHandler(0);
            Screen::set_lockCursor(true);
        }
    }
    // Runs whether or not the window is open, so scripts advance while it is hidden.
    RunQueue();
}

void DevConsole::OnGUI() {
    if (!visible_) return;
    const Rect rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()) * 0.5f);
    windowRect_ = GUI::Window(0, rect, [this](int) { DrawWindow(); }, GUIContent(kWindowTitle));
    GUI::FocusWindow(0);
    HandleKeys();
}

void DevConsole::DrawWindow() {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float m = w * 0.005f;
    // Rows are 20 units high and counted from the bottom. At a height of 1080, n = (540 - 30) / 20
    // = 25: the newest line (k = 1) sits at y = 490, the oldest one shown (k = 24) at y = 30, and
    // the input line at y = 510. A very low screen gives n below 2 and shows no output.
    const int n = static_cast<int>((h * 0.5f - 30.0f) / 20.0f);
    const int count = static_cast<int>(output_.size());
    for (int k = 1; k <= n - 1 && k <= count; ++k) {
        const Rect line(m, static_cast<float>((n - k) * 20 + 10), w - 2.0f * m, h * 0.5f - 65.0f);
        GUI::Label(line, GUIContent(output_[static_cast<std::size_t>(count - k)]));
    }
    GUI::Label(Rect(m, h * 0.5f - 30.0f, w - 2.0f * m, 25.0f), GUIContent(inputText_));
}

// Keeps the shape ">text|" on which HandleKeys and CompleteInput rely when they cut off the first
// and last character; without both marks their length arithmetic would fail.
void DevConsole::SetInput(const std::string& typed) { inputText_ = kPromptMark + typed + kCursorMark; }

void DevConsole::HandleKeys() {
    const Event* e = Event::current();
    if (e == nullptr || e->type != EventType::KeyDown) return;
    // The text between the prompt mark and the cursor mark.
    std::string typed = inputText_.substr(1, inputText_.size() - 2);
    if (e->character != 0 && !IsControlChar(e->character)) {
        // The toggle key also closes the window, so its character is kept out of the text.
        if (e->keyCode == kToggleKey || e->character == U'`') return;
        Encoding::AppendUtf8(typed, e->character);
        SetInput(typed);
        return;
    }
    const int count = static_cast<int>(history_.size());
    switch (e->keyCode) {
        case GuiKey::Backspace:
            PopCodePoint(typed);
            SetInput(typed);
            break;
        case GuiKey::Tab: CompleteInput(); break;
        case GuiKey::Return:
            // Testing the whole line first means that one refused piece keeps the entire typed
            // line out of the queue, whereas QueuePieces alone would leave out just that piece.
            if (IsLineAllowed(typed)) ExecuteScriptLine(typed);
            else Print(typed);
            inputText_ = kEmptyInputText;
            break;
        case GuiKey::UpArrow:
            if (count == 0) break;
            SetInput(history_[static_cast<std::size_t>(historyIndex_)]);
            if (historyIndex_ > 0) --historyIndex_;
            break;
        case GuiKey::DownArrow:
            if (count == 0) break;
            ++historyIndex_;
            if (historyIndex_ < count) {
                SetInput(history_[static_cast<std::size_t>(historyIndex_)]);
            } else {
                inputText_ = kEmptyInputText;
                // Past the newest entry the input is emptied and the index returns to that entry,
                // so the next Up shows it and the index stays within the history.
                historyIndex_ = count - 1;
            }
            break;
        default: break;
    }
}

void DevConsole::CompleteInput() {
    const std::string text = inputText_.substr(1, inputText_.size() - 2);
    const bool restricted = get_IsRestricted();
    // The first match in registration order wins and replaces the input, so commands come before
    // variables and an earlier command hides a later one with the same prefix.
    for (const ConsoleCommandEntry& command : commands_) {
        if (restricted && !command.open) continue;
        if (StartsWith(command.name, text)) {
            SetInput(command.name);
            return;
        }
    }
    for (const auto& [name, value] : variables_) {
        if (restricted && value->get_Flags() == 0) return;
        if (StartsWith(name, text)) {
            SetInput(name);
            return;
        }
    }
}

}  // namespace game
