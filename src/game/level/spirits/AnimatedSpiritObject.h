#pragma once
// A spirit object that characters ride: it counts the character controllers among its
// children (a character that steps on it is parented under it) and answers whether one is
// aboard from the count it last took. Its subclasses add a variant state of their own.
#include "game/level/spirits/SpiritObject.h"

namespace game {

class AnimatedSpiritObject : public SpiritObject {
    ENGINE_COMPONENT(AnimatedSpiritObject, SpiritObject)
public:
    AnimatedSpiritObject() = default;

    // A state of the subclasses; none here.
    virtual bool GetVariantFlag() { return false; }
    // The last count of character controllers among the children is above 0.
    virtual bool HasCharacterAboard() { return characterCount_ > 0; }
    int get_CharacterCount() const { return characterCount_; }
    // Counts the controllers again; the first to board and the last to leave call the hooks.
    void RecountCharacters();
    // The frame recounts (the hierarchy tells no component when its children change).
    void OnUpdate() override;

    // The level's commands to a ridden spirit, filled by the variants.
    virtual void OnActionA() {}
    virtual void OnActionB() {}
    virtual void OnActionC() {}
    virtual void OnForward() {}
    virtual void OnBackward() {}
    virtual void OnStop() {}

protected:
    virtual void OnCharacterBoarded() {}
    virtual void OnCharactersLeft() {}

private:
    int characterCount_ = 0;
};

}  // namespace game
