#pragma once
// The node through which a graph acts on itself: on a rising edge of Fired it stops its
// system, resets every node, or stops the group it sits in, and then may activate a
// checkpoint. It has no component; the work happens in set_Fired.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "game/ces/CES2Object.h"

namespace game {

enum class CES2SystemControlAction : int { StopSystem = 0, ResetAll = 1, StopGroup = 2 };

class CES2SystemControl : public CES2Object {
public:
    CES2SystemControl() = default;
    CES2SystemControl(const std::string& name, Ref<CauseAndEffectSystem> system) : CES2Object(name, std::move(system)) {}

    void Reflect(Reflector& r) override;

    CES2NodeKind GetNodeKind() const override { return CES2NodeKind::SystemControl; }
    bool UsesInputDelay() const override { return true; }
    Color GetNodeColor() const override { return Color(0.0f, 0.0f, 1.0f, 1.0f); }
    std::string GetDisplayText() const override { return "System control"; }
    void set_Fired(bool value) override;

    // Takes the place of the activation when set (tests count the calls through it); unset, a
    // Checkpoint is activated for the game manager's active character.
    static inline std::function<void(const Ref<MonoBehaviour>& checkpoint)> CheckpointActivator;

    // The checkpoint component to activate after the action; anything but a Checkpoint is
    // skipped unless CheckpointActivator takes it.
    Ref<MonoBehaviour> checkpoint;
    CES2SystemControlAction action = CES2SystemControlAction::StopSystem;
    bool destroySystem = false;

protected:
    CES2SystemControl(const CES2SystemControl&) = default;
    std::unique_ptr<CES2Object> CloneNode() const override {
        return std::unique_ptr<CES2Object>(new CES2SystemControl(*this));
    }

private:
    // A reset-all node without normal inputs fires again inside its own reset; this cuts
    // that repetition off at the first level.
    bool resetting_ = false;
};

}  // namespace game
