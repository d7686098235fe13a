#pragma once
// What the spirits' tests share: a character controller that does nothing, to stand for a
// rider or an anchor's owner.
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace spirittest {

using namespace game;

class QuietController : public CharacterAnimBase {
    ENGINE_COMPONENT(QuietController, CharacterAnimBase)
public:
    void Awake() override {}
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
    void OnDestroy() override {}
    void OnDrawGizmos() override {}
    void OnGUI() override {}
};

}  // namespace spirittest
