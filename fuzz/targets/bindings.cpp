// The bindings file: the player's saved bindings are read at the game's start through the input
// wrapper's one reader, as data. Whatever it bound must survive the text form unchanged (the
// text the wrapper saves applies back to the same bindings, refusing nothing), and the game
// runs a few frames on it.
#include <cstdint>
#include <string>

#include "game/core/Boot.h"
#include "game/input/InputBindings.h"
#include "game/input/InputPaths.h"
#include "game/input/InputWrapper.h"
#include "support/FuzzSupport.h"

using game::InputWrapper;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    fuzz::WriteFile(game::InputPaths::UserBindingsFile(), fuzz::Bytes(data, size));
    game::Boot();  // the wrapper's start applies the user's file
    game::InputManager* manager = InputWrapper::get_InputManager();
    fuzz::Check(manager != nullptr, "the game root has an input wrapper");
    // The reader once more, as the desktop restore calls it.
    (void)InputWrapper::ApplyBindingsFile(game::InputPaths::UserBindingsFile());

    const std::string text = manager->get_Device().ToText();
    game::InputDevice fresh;
    fuzz::Check(fresh.ApplyBindingsText(text) == 0, "the bindings' text form applies without a refusal");
    fuzz::Check(fresh.ToText() == text, "the bindings' text form applies back to the same bindings");

    fuzz::Check(InputWrapper::SaveBindings(), "the bindings were saved");
    session.Step(3);
    return 0;
}
