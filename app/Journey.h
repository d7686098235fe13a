#pragma once
// A journey: a scripted run of the program as a player plays it, read from a file (one step a
// line: timed input, and checks of what the player sees and keeps). The format is described in
// tests/journeys/README.md. The program runs it headless with `--journey FILE`: the runner feeds
// the engine's scripted input, runs the frames and checks between them; a failing check names
// the file, the line, the step and what it saw, and the run fails. `restart` ends the run and
// starts the program again on the same data folder (the new process goes on at the next line).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ScriptedInput;
}

namespace app {

class Journey {
public:
    struct Step;
    ~Journey();

    // Reads the file; the run starts at the step after line `afterLine` (0: the first step).
    // Null, with `problem` naming the file and line, when a step can't be read.
    static std::unique_ptr<Journey> Load(const std::string& path, int afterLine, std::string& problem);

    // The content steps at the start of this run, before the engine starts: copies of the content
    // folder `content` made in the scratch folder `scratch`, and broken on purpose. `content` becomes
    // the copy when one was made. False, with `problem` set, when a step fails.
    bool PrepareContent(const std::string& scratch, std::string& content, std::string& problem);

    enum class Outcome { Passed, Failed, Restart };
    // Runs the steps of this run. `frame` runs one frame of the program and says whether the
    // program goes on (false once it has asked to quit); `input` is the installed scripted input.
    Outcome Run(engine::ScriptedInput& input, const std::function<bool()>& frame);
    // After a Restart: the line of the `restart` step, where the next run goes on.
    int restartLine() const { return restartLine_; }
    const std::string& path() const { return path_; }
    // Whether a step of this run reads the painted picture (a pixel check, a screenshot): only
    // then need the reflections' passes draw live each frame, which costs a frame dearly.
    bool ReadsPicture() const;

private:
    Journey();
    struct Runner;
    std::string path_;
    std::vector<Step> steps_;
    size_t first_ = 0;  // the first step of this run
    int restartLine_ = 0;
};

// Ends this process by starting the program again with `arguments` (arguments[0] the program).
// Returns only when that fails, with `problem` set.
bool StartProgramAgain(const std::vector<std::string>& arguments, std::string& problem);

// A fresh folder of its own under the system's temporary folder; empty when none can be made.
std::string MakeScratchFolder();

}  // namespace app
