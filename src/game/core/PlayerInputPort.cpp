/*
 * Keeps one program-wide pointer to the installed input port and answers with a do-nothing port
 * while that pointer is null. Get reads the pointer on each call, so a new Install shows at the
 * next Get, while a reference taken earlier still names the old port.
 */
#include "game/core/PlayerInputPort.h"

namespace game {

namespace {

// No input layer: nothing is pressed or counted, and the acts do nothing.
class NoPlayerInput final : public PlayerInputPort {
public:
    InputController* CurrentController() override { return nullptr; }
    InputController* SecondPlayerController() override { return nullptr; }
    int ControllerCount() override { return 0; }
    InputController* ControllerAt(int) override { return nullptr; }
    bool IsIdleNow(const InputController&) override { return true; }
    bool ButtonDown(const InputController&, PlayerButton) override { return false; }
    float ModifierAxis(const InputController&) override { return 0.0f; }
    bool NamedButtonDown(const std::string&, bool) override { return false; }
    void SetGameInputBlocked(bool) override {}
    void RemoveAllControllers() override {}
    int ApplyBindingsFile(const std::string&) override { return -1; }
};

// A function-local static is ready on first use, so an Install during another file's static
// initialisation is not overwritten later.
PlayerInputPort*& Installed() {
    static PlayerInputPort* port = nullptr;
    return port;
}

}  // namespace

PlayerInputPort& PlayerInputPort::Get() {
    static NoPlayerInput& none = *new NoPlayerInput();  // never destroyed, as the installed one
    PlayerInputPort* port = Installed();
    return port != nullptr ? *port : none;
}

// The port is not owned here and must outlive its use; null brings the do-nothing port back.
void PlayerInputPort::Install(PlayerInputPort* port) { Installed() = port; }

}  // namespace game
