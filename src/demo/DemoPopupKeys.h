#pragma once
// The demo's way to the game manager's return-to-title request: T asks for it, and the popup
// controller shows its question (answered by the keys, a controller or a click). The developer
// variable of the popup controller opens any other popup.
#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class DemoPopupKeys : public MonoBehaviour {
    ENGINE_COMPONENT(DemoPopupKeys, MonoBehaviour)
public:
    static constexpr KeyCode kTitleKey = KeyCode::T;

protected:
    void Update() override;
};

}  // namespace game
