/*
 * Lets tests observe manager passes through text lines of the form "name:hook". The managers of
 * one test write to the same log, so its order shows the order of calls across all of them.
 */
#pragma once
// Managers that write their hooks into a shared log, optionally throwing from one hook.
#include <string>
#include <vector>

#include "engine/object/Exception.h"
#include "game/core/ManagerBase.h"

namespace gametest {

struct HookLog {
    std::vector<std::string> lines;
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
    }
    // Gives the first position of a line, or -1 if it was never logged, so two positions can be
    // compared for order.
    int IndexOf(const std::string& line) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == line) return int(i);
        return -1;
    }
};

class RecordingManager : public game::ManagerBase {
public:
    RecordingManager(HookLog& log, std::string name, std::string throwIn = {})
        : log_(log), name_(std::move(name)), throwIn_(std::move(throwIn)) {}
    void OnInitialise() override { Hook("init"); }
    void OnStart() override { Hook("start"); }
    void OnShutdown() override { Hook("shutdown"); }
    void OnUpdate() override { Hook("update"); }
    void OnDrawGui() override { Hook("gui"); }
    void OnSaveSettings(game::AsyncSaveWriter*) override { Hook("save"); }
    void OnLoadSettings(game::AsyncSaveWriter*) override { Hook("load"); }

private:
    void Hook(const char* hook) {
        // Logged before the throw, so a failing hook still counts as called.
        log_.lines.push_back(name_ + ":" + hook);
        if (throwIn_ == hook) throw engine::InvalidOperationException(name_ + " failed in " + hook);
    }
    // Held by reference: the log must outlive the managers that write to it.
    HookLog& log_;
    std::string name_;
    std::string throwIn_;
};

}  // namespace gametest
