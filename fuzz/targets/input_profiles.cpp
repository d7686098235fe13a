// Input profiles: the input is read both as the joystick-name alias file and as a controller
// profile that the shipped profile index names, by the desktop input manager that uses them.
// Joysticks named after what the files hold then join, press buttons and move axes through
// whatever remapping the profile gives.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputPaths.h"
#include "support/FuzzSupport.h"

using engine::RuntimePlatform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    fuzz::Session session(RuntimePlatform::OSXPlayer);
    fuzz::WriteFile(game::InputPaths::AliasFile(), text);
    fuzz::WriteFile(engine::Path::Combine(engine::Application::streamingAssetsPath(), "StandardController.json"), text);
    engine::ScriptedInput& input = engine::ScriptedInput::Install();
    game::InputHooks::Get().gameState = [] { return std::optional<game::PlayState>(game::PlayState::Playing); };

    std::unique_ptr<game::InputManager> manager = game::InputManager::CreateForPlatform(RuntimePlatform::OSXPlayer);
    manager->Initialise();
    std::vector<std::string> names = {"Xbox Wireless Controller", "Pro Controller"};
    for (const auto& profile : manager->get_Profiles())
        for (const std::string& name : profile->names)
            if (names.size() < 4) names.push_back(name + " pad");
    for (const std::string& name : names) {
        (void)manager->IsAlias("xbox", name);
        (void)manager->IsAlias("playstation", name);
        (void)manager->FindProfileFor(name);
    }
    input.SetJoystickNames(names);
    for (int joystick = 1; joystick <= 2; ++joystick) {
        input.Tap(engine::KeyCode(350 + 20 * (joystick - 1)));
        session.Step(1);
        manager->Update();
        session.Step(1);
        manager->Update();
    }
    for (int button = 0; button < 20; button += 3) input.PressJoystickButton(1, button);
    for (int axis = 0; axis < 8; ++axis) input.SetJoystickAxis(1, axis, axis % 2 ? -1.0f : 0.75f);
    for (int frame = 0; frame < 3; ++frame) {
        session.Step(1);
        manager->Update();
    }
    return 0;
}
