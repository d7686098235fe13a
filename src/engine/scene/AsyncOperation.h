#pragma once
// A scene load or asset unload that finishes on a later frame. Shared between the caller and
// the engine; a coroutine waits for one with `co_await *op`.
#include <functional>
#include <memory>
#include <string>

#include "engine/object/Coroutine.h"

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    // 0 to 0.9 while loading; held at 0.9 while activation is not allowed; 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    // Why a load ended without its scene (the file that could not be read or built, and what
    // was wrong with it); empty while it runs and once the scene is in.
    const std::string& error() const { return error_; }
    int priority() const { return priority_; }
    void set_priority(int p) { priority_ = p; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void set_allowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    // `co_await *op` in a coroutine resumes once the operation is done.
    operator YieldInstruction() const {
        std::weak_ptr<const AsyncOperation> self = weak_from_this();
        return YieldInstruction(YieldInstruction::Kind::Until, 0.0f, [self] {
            auto op = self.lock();
            return !op || op->isDone();
        });
    }

    // Engine side.
    void SetProgress_(float p) { progress_ = p; }
    void Finish_() {
        progress_ = 1.0f;
        isDone_ = true;
    }
    void Fail_(std::string error) {
        error_ = error.empty() ? std::string("the load failed") : std::move(error);
        Finish_();
    }

private:
    float progress_ = 0.0f;
    bool isDone_ = false;
    int priority_ = 0;
    bool allowSceneActivation_ = true;
    std::string error_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
