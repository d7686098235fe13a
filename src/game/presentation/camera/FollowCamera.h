#pragma once
// The gameplay camera that follows the characters. So far its look-at-character switch with the
// override that keeps the switch's own value aside.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class FollowCamera : public MonoBehaviour {
    ENGINE_COMPONENT(FollowCamera, MonoBehaviour)
public:
    FollowCamera() = default;
    void Reflect(Reflector& r) override;

    // Keeps the current value aside, then takes the given one.
    void SetLookAtCharacter(bool value) {
        SavedLookAtCharacter = LookAtCharacter;
        LookAtCharacter = value;
    }
    void RestoreLookAtCharacter() { LookAtCharacter = SavedLookAtCharacter; }

    bool LookAtCharacter = false;
    bool SavedLookAtCharacter = false;

protected:
    void Start() override { SavedLookAtCharacter = LookAtCharacter; }
};

}  // namespace game
