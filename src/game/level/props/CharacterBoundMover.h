#pragma once
// A level object that moves along with a character. So far the character transform it follows,
// which character spawn points set.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterBoundMover : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterBoundMover, MonoBehaviour)
public:
    CharacterBoundMover() = default;

    void set_CharacterTransform(const Ref<Transform>& character) { character_ = character; }
    Ref<Transform> get_CharacterTransform() const { return character_; }

private:
    Ref<Transform> character_;
};

}  // namespace game
