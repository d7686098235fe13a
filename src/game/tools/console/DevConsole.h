#pragma once
// The developer console: a window across the top half of the screen in which a developer runs
// command lines, the table of console variables, the registered commands, an output list, a
// history and a queue of pending lines that a wait command can hold back for some frames.
//
// Lines reach the queue from the typed input, from script files and from other code
// (ExecuteScriptLine); every queued line runs with the rights of a typed line. A line from the
// network (and every line of a script it runs) may exec only scripts of the console's own script
// folder. The console is always in restricted mode: commands not marked open are refused, and
// variables whose flag word is 0 cannot be shown or set from a line.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/object/GameObject.h"
#include "game/core/Callbacks.h"
#include "game/core/ConsolePort.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/GameVariable.h"

namespace game {

struct ConsoleCommandEntry {
    std::string name;
    std::string help;
    ConsoleCommandHandler handler;
    bool open = false;  // usable in restricted mode
};

class DevConsole : public ManagerBase, public ConsolePort {
public:
    // Fixed texts.
    static constexpr int kToggleKey = 96;  // back-quote
    static constexpr char kPromptMark = '>';
    static constexpr char kCursorMark = '|';
    static constexpr const char* kEmptyInputText = ">|";
    static constexpr char kCommandSeparator = ';';
    static constexpr const char* kCommentPrefix = "//";
    static constexpr const char* kFieldSeparator = "=";
    static constexpr const char* kAssignmentSeparator = " := ";
    static constexpr const char* kQueueEchoPrefix = "+ ";
    static constexpr const char* kWindowTitle = "Developer console";
    // Bounds that keep a runaway script or a chatty command from eating memory or a frame.
    static constexpr std::size_t kMaxOutputLines = 1000;
    static constexpr std::size_t kMaxHistory = 200;
    static constexpr std::size_t kMaxPendingLines = 10000;
    static constexpr int kMaxLinesPerRun = 1000;
    static constexpr int kMaxScriptDepth = 8;

    DevConsole();

    // The console manager of the game root; null when there is none.
    static DevConsole* get_Instance();

    bool get_IsVisible() const override { return visible_; }
    // Opens or closes the window without touching input or cursor (the close commands).
    void set_IsVisible(bool visible) override { visible_ = visible; }
    bool get_IsRestricted() const override;
    // Whether the line running now came from the network (or from a script such a line ran).
    bool get_IsRunningRemoteLine() const { return runningRemote_; }

    // Tables. The first registration of a command name wins (false for later ones).
    bool RegisterCommand(const std::string& name, const std::string& help, const ConsoleCommandHandler& handler,
                         bool open = false) override;
    bool TryGetVariable(const std::string& name, std::shared_ptr<GameVariable>& value) const override;
    // Stores the record under the name, replacing any record stored under it (in its place).
    void AddVariable(const std::string& name, std::shared_ptr<GameVariable> value) override;

    // Output and lines.
    void Print(const std::string& text) override;
    void ClearOutput() { output_.clear(); }
    // Where a line came from: this program (typed, a script, code) or the network.
    enum class LineOrigin { Local, Remote };
    // Splits at the command separator and queues each piece (echoed with the queue prefix). A
    // piece refused by IsLineAllowed is printed as it is and not queued. A piece queued while a
    // remote line runs is remote too.
    void ExecuteScriptLine(const std::string& text, LineOrigin origin = LineOrigin::Local);
    void ExecuteLine(const std::string& line);
    // Runs pending lines until the queue is empty, a wait holds it, or this frame's share ran.
    void RunQueue();
    // Queues a script file's lines (as ExecuteScriptLine does with each; remote ones while a
    // remote line runs).
    void ExecFile(const std::string& path) override;
    void SetVariableFromText(const std::string& name, const std::string& text);
    bool IsLineAllowed(const std::string& text) const;
    // Splits a line into words as a line to run is split.
    static std::vector<std::string> SplitWords(const std::string& line);

    // Manager hooks.
    void OnInitialise() override { RunStartupScript(); }
    void OnUpdate() override { UpdateToggle(); }
    void OnDrawGui() override { OnGUI(); }
    void RunStartupScript();
    void UpdateToggle();
    void OnGUI();

    // State, for commands and tests.
    const std::deque<std::string>& get_OutputLines() const { return output_; }
    const std::deque<std::string>& get_History() const { return history_; }
    int get_HistoryIndex() const { return historyIndex_; }
    const std::string& get_InputText() const { return inputText_; }
    Rect get_WindowRect() const { return windowRect_; }
    int get_WaitFrame() const { return waitFrame_; }
    void set_WaitFrame(int frame) { waitFrame_ = frame; }
    std::size_t get_PendingCount() const { return pending_.size(); }
    const std::vector<ConsoleCommandEntry>& get_Commands() const { return commands_; }
    std::vector<std::string> GetVariableNames() const;
    std::vector<Ref<GameObject>>& get_DisabledObjects() { return disabledObjects_; }

    // The text of a game state variable, nullopt when there is none of that name; set by whoever
    // owns the game state (unset, no game state variable exists). The input layer's connections
    // are the port's (ConsolePort::keyDownQuery and the others).
    static std::function<std::optional<std::string>(const std::string& name)> gameStateText;

private:
    struct PendingLine {
        std::string text;
        int depth;  // script nesting: 0 typed or handed over, n inside n script files
        bool remote;
    };

    void Enqueue(const std::string& text, int depth, bool remote);
    void QueuePieces(const std::string& text, int depth, bool remote);
    void Dispatch(const std::string& line, const std::vector<std::string>& words);
    void AddHistory(const std::string& line);
    void HandleKeys();
    void DrawWindow();
    void CompleteInput();
    void RegisterOwnCommands();
    const ConsoleCommandEntry* FindCommand(const std::string& name) const;
    GameVariable* FindVariable(const std::string& name) const;
    void SetInput(const std::string& typed);

    std::vector<ConsoleCommandEntry> commands_;
    std::unordered_map<std::string, std::size_t> commandIndex_;
    std::vector<std::pair<std::string, std::shared_ptr<GameVariable>>> variables_;
    std::unordered_map<std::string, std::size_t> variableIndex_;
    bool visible_ = false;
    std::string inputText_ = kEmptyInputText;
    std::deque<std::string> output_;
    std::deque<std::string> history_;
    int historyIndex_ = 0;
    Rect windowRect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<Ref<GameObject>> disabledObjects_;
    int waitFrame_ = -1;
    std::deque<PendingLine> pending_;
    bool queueFullReported_ = false;
    int runningDepth_ = 0;
    bool runningRemote_ = false;
};

}  // namespace game
