#pragma once
// A volume that marks the characters inside it: entering sets the controller's flag-zone flag
// and registers the volume as its current flag zone; leaving clears both (the registration only
// while it is this volume's). The girl's and the fox's states refuse the input action meanwhile.
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class CharacterFlagZoneTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterFlagZoneTrigger, TriggerBase)
public:
    CharacterFlagZoneTrigger() = default;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

}  // namespace game
