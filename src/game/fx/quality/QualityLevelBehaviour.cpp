/*
 * At start a component hands itself to the quality manager, which calls back the hook for the
 * current level; the child switch's hooks pass that level's name fragment to
 * ActivateChildrenByName.
 */
#include "game/fx/quality/QualityLevelBehaviour.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/fx/quality/QualityManager.h"

namespace game {

void QualityLevelBehaviour::Start() {
    QualityManager* quality = GameRoot::Find<QualityManager>();
    if (quality == nullptr) throw NullReferenceException("QualityLevelBehaviour: no quality manager");
    quality->ApplyByQuality(Ref<QualityLevelBehaviour>(this));
}

void QualityLevelChildSwitch::ActivateChildrenByName(const std::string& text) {
    DebugLog::Log("QualityLevelChildSwitch: " + gameObject()->name() + " shows " + text);
    const Ref<Transform> t = transform();
    // A child's activation may run code that changes the children: count again each step.
    for (int i = 0; t && i < t->childCount(); ++i) {
        const Ref<Transform> child = t->GetChild(i);
        if (!child) continue;
        const Ref<GameObject> go = child->gameObject();
        // The fragment may sit anywhere in the name: for "_High", Lamp_High is shown and Lamp_Low
        // hidden, and a child whose name holds no fragment is hidden too.
        go->SetActive(go->name().find(text) != std::string::npos);
    }
}

bool QualityLevelChildSwitch::HasComponentElsewhere(const Ref<Component>& component) {
    if (!component) throw NullReferenceException("QualityLevelChildSwitch: no component");
    const Ref<QualityLevelChildSwitch> found = component->gameObject()->GetComponentInParent<QualityLevelChildSwitch>();
    // A switch found on the component's own object gives false, even if another sits higher up.
    return found && !found->gameObject().SameHandle(component->gameObject());
}

}  // namespace game
