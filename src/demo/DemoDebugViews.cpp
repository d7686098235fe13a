/*
 * Polls a console variable in Update and passes a change on to the direct children and the side
 * view's debug layer. Start calls Show(false) outright because showing_ begins as true, so the
 * views begin hidden until the first Update reads the variable.
 */
#include "demo/DemoDebugViews.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SideView.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void DemoDebugViews::Start() {
    debugDraw_ = std::make_unique<ConsoleVariable>(CharacterAnimBase::kDebugDrawVariable, 0);
    Show(false);
}

void DemoDebugViews::Update() {
    const bool on = debugDraw_ && debugDraw_->get_IntValue() > 0;
    if (on != showing_) Show(on);
}

void DemoDebugViews::Show(bool on) {
    showing_ = on;
    // The picture's debug layer (colliders, bounds, gizmos) follows the same switch.
    engine::SideView::set_debugLayer(on);
    const Ref<Transform> t = transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(on);
}

}  // namespace game
