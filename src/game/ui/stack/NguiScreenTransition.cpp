#include "game/ui/stack/NguiScreenTransition.h"

#include "engine/object/GameObject.h"
#include "kits/widgets/UITweener.h"

namespace game {

void NguiScreenTransition::PlayOut() {
    for (const Ref<kits::widgets::UITweener>& tween : gameObject()->GetComponents<kits::widgets::UITweener>()) {
        if (!tween) continue;
        tween->onFinished.Clear();
        tween->PlayReverse();
    }
}

}  // namespace game
