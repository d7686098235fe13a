#pragma once
// A level object that keeps itself at an offset in front of and above a character, easing
// toward that point at its follow rate; with wallCheck it stops short of walls ahead (layer 10).
// A volume can hold it on a timed move with other offsets and rate: the move lasts 0.1 s after
// its last start, so callers repeat it every frame. Character spawn points set the character.
#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterBoundMover : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterBoundMover, MonoBehaviour)
public:
    // How long a timed move lasts after its last start.
    static constexpr float kTimedMoveHold = 0.1f;
    static constexpr int kNoCharacter = 4;
    static constexpr int kWallMask = 1 << 10;
    static constexpr float kWallProbeRadius = 0.1f;

    CharacterBoundMover() = default;
    void Reflect(Reflector& r) override;

    void set_CharacterTransform(const Ref<Transform>& character) { character_ = character; }
    Ref<Transform> get_CharacterTransform() const { return character_; }

    // Holds the object on the given offsets and rate for 0.1 s.
    void StartTimedMove(float forward, float up, float rate);
    bool get_IsTimedMoveActive() const { return timedActive; }
    // Where the object heads this frame, walls considered.
    Vector3 ComputeGoal(float forward, float up) const;

    int characterKind = 0;
    float followRate = 1.0f;
    float forwardOffset = 0.0f;
    float upOffset = 0.0f;
    bool wallCheck = false;
    bool timedActive = false;
    float timedForwardOffset = 0.0f;
    float timedUpOffset = 0.0f;
    float timedRate = 1.0f;

protected:
    void Update() override;
    void OnDrawGizmos() override;

private:
    Ref<Transform> character_;
    GameTimer timedStart_;
};

}  // namespace game
