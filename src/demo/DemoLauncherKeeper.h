#pragma once
// The demo's ledge thrower: its launcher is on while the girl is within range of it, so it lobs
// at her every few seconds only while she is near, and off again once she has gone.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class BallisticLauncher;

class DemoLauncherKeeper : public MonoBehaviour {
    ENGINE_COMPONENT(DemoLauncherKeeper, MonoBehaviour)
public:
    DemoLauncherKeeper() = default;
    void Reflect(Reflector& r) override;

    Ref<BallisticLauncher> launcher;
    float range = 8.0f;

protected:
    void Update() override;
};

}  // namespace game
