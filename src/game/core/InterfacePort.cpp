#include "game/core/InterfacePort.h"

#include "engine/scene/Runtime.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {

struct PortState {
    InterfaceRef<InterfacePort> standIn;
    InterfaceRef<InterfacePort> lastFound;
    const InterfacePort* woken = nullptr;
    bool pauseMenuSuppressed = false;
};

PortState& State() {
    static PortState state;
    return state;
}

// A torn-down player takes the interface and any stand-in with it.
const bool resetHook = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { State() = PortState{}; });
    return true;
}();

}  // namespace

InterfaceRef<InterfacePort> InterfacePort::FindInRoot() {
    const Ref<GameRoot> root = GameRoot::Find<GameRoot>();
    if (!root.IsSet()) return {};
    const GameRoot::RootComponentMap* components = root->get_RootComponents();
    if (components == nullptr) return {};
    // The last one found, while the root still holds it under its class (one lookup, as the
    // node graphs and motors ask every frame); else the first component that implements the port.
    InterfaceRef<InterfacePort>& last = State().lastFound;
    if (const Component* known = last.component().get()) {
        const auto it = components->find(&known->GetType());
        if (it != components->end() && it->second == last.component()) return last;
    }
    last = {};
    for (const auto& [type, component] : *components)
        if (InterfaceRef<InterfacePort> port(component); port) return last = port;
    return {};
}

InterfaceRef<InterfacePort> InterfacePort::Find() {
    if (const InterfaceRef<InterfacePort>& standIn = State().standIn; standIn) return standIn;
    return FindInRoot();
}

void InterfacePort::SetStandIn(const InterfaceRef<InterfacePort>& standIn) { State().standIn = standIn; }

void InterfacePort::Woke(const InterfacePort* port) { State().woken = port; }

void InterfacePort::Gone(const InterfacePort* port) {
    if (State().woken == port) State().woken = nullptr;
}

bool InterfacePort::Missing() { return State().woken != nullptr && !Find(); }

void InterfacePort::SetMenuDim(float value) {
    if (const InterfaceRef<InterfacePort> ui = Find(); ui && ui->DimValue() > 0.1f) ui->SetDimValue(value);
}

bool& InterfacePort::PauseMenuSuppressed() { return State().pauseMenuSuppressed; }

}  // namespace game
