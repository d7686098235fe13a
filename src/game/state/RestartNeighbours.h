#pragma once
// What the checkpoint restart asks of neighbours that do not offer the operation yet: the
// trigger volume's target found again by id, the progress volumes' snap, the game-state
// variables' whole-table operations and the look-at path link. Each does what the neighbour's
// present interface allows; once a neighbour has its own operation, its entry calls it.
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class TriggerBase;

namespace RestartNeighbours {

// The volume finds its target again by the target's unique id (forced). Trigger volumes keep no
// target by id yet: nothing.
void ResolveTriggerTarget(const Ref<TriggerBase>& volume);
// Every progress volume under the zone settles its progress at the transform. There are no
// progress volumes yet: nothing.
void SnapProgressVolumes(const Ref<GameObject>& zone, const Ref<Transform>& target);
// The play values go back to the committed ones: every variable with a committed value takes it.
void ResetPlayValues();
// Every play value becomes the committed value that restarts go back to.
void CommitAllVariables();
// The variables saved with a slot replace the committed ones. The variables have no reader of
// saved text yet: false, nothing changes.
bool LoadVariablesFromText(const std::string& text);
// The look-at controller's path link follows the path carried by the object. The link holds no
// path yet: false.
bool LinkLookPath(const Ref<Component>& lookAt, const Ref<GameObject>& pathObject);

}  // namespace RestartNeighbours
}  // namespace game
