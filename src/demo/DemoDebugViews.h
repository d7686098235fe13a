#pragma once
// The demo's development views: its children (trigger and volume visualizers) and the side
// view's debug layer are switched on only while the characters' debug-drawing console variable
// is above 0.
#include <memory>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class DemoDebugViews : public MonoBehaviour {
    ENGINE_COMPONENT(DemoDebugViews, MonoBehaviour)
public:
    bool get_Showing() const { return showing_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool on);

    std::unique_ptr<ConsoleVariable> debugDraw_;
    bool showing_ = true;
};

}  // namespace game
