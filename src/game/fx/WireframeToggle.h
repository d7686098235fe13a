#pragma once
// On a camera's object: that camera renders in wireframe (the switch is on only while it renders).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class WireframeToggle : public MonoBehaviour {
    ENGINE_COMPONENT(WireframeToggle, MonoBehaviour)
public:
    WireframeToggle() = default;
    void OnPreRender() override;
    void OnPostRender() override;
};

}  // namespace game
