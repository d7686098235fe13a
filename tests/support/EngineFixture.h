#pragma once
// A running player for tests: objects built in code, frames stepped with a fixed delta.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"

namespace testsupport {

// The logged messages of one kind, one per line: what a failed "nothing was logged" shows.
inline std::string LoggedText(engine::LogType type) {
    std::string text;
    for (const engine::LogEntry& e : engine::Debug::Entries())
        if (e.type == type) text += "[frame " + std::to_string(e.frame) + "] " + e.message + "\n";
    return text;
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::ClearEntries();
        player = std::make_unique<engine::Player>();
    }
    void TearDown() override { player.reset(); }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { player->Run(frames, dt); }

    std::unique_ptr<engine::Player> player;
};

}  // namespace testsupport
