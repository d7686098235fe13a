#pragma once
// A running player with a game root whose folders lie in a fresh temp folder, and a handler
// that records every platform message it hears.
#include <string>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Social.h"
#include "engine/scene/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/AsyncSaveWriter.h"
#include "engine/io/TempDir.h"
#include "support/EngineFixture.h"

namespace gametest {

struct Message {
    int code;
    int value;
    int payload;  // an IntEventArgs' value, -2 without a payload, -3 for another payload
    bool operator==(const Message&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Message& m) {
    return os << "{" << m.code << ", " << m.value << ", " << m.payload << "}";
}

class RecordingHandler : public game::IPlatformMessageHandler {
public:
    explicit RecordingHandler(std::string name = {}, std::vector<std::string>* order = nullptr)
        : name_(std::move(name)), order_(order) {}
    void Handle(int code, int value, game::GameEventArgs* payload) override {
        int carried = -2;
        if (payload != nullptr) {
            const auto* ints = dynamic_cast<game::IntEventArgs*>(payload);
            carried = ints != nullptr ? ints->get_Value() : -3;
        }
        messages.push_back({code, value, carried});
        if (order_ != nullptr) order_->push_back(name_);
        if (onHandle) onHandle(code);
    }
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Message& m : messages) codes.push_back(m.code);
        return codes;
    }
    std::vector<Message> messages;
    std::function<void(int)> onHandle;

private:
    std::string name_;
    std::vector<std::string>* order_;
};

// A player whose persistent and data folders are a fresh temp folder. The root is made on
// demand (MakeRoot), so that a test can set the platform and the switches first.
class PlatformTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        engine::Application::ResetForTests();
        engine::Application::SetDataDirectory(temp.str());
        engine::Social::ResetForTests();
        testsupport::EngineTest::SetUp();
    }
    void TearDown() override {
        if (auto* stack = game::HandlerStack::Get()) stack->Unregister(&handler);
        testsupport::EngineTest::TearDown();
        engine::AsyncFileWrite::WaitForAll();  // nothing may still write into the temp folder
        engine::Time::set_timeScale(1.0f);
        engine::Social::ResetForTests();
        engine::Application::ResetForTests();
        game::AsyncSaveWriter::Settings() = game::SaveStoreSettings();
        game::GameManager::links() = game::GameManagerLinks();
    }

    // Builds the root (its managers initialised and started) and registers the recorder.
    game::GameRoot* MakeRoot() {
        game::GameRoot* root = game::GameRoot::get_Instance().get();
        game::HandlerStack::Get()->Register(&handler);
        return root;
    }

    std::string Persistent(const std::string& name) const {
        return engine::Path::Combine(engine::Application::persistentDataPath(), name);
    }

    engine::testing::TempDir temp;
    RecordingHandler handler;
};

}  // namespace gametest
