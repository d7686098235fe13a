#pragma once
// A playable character's side of its death: the shared health pool hands it the death it
// found, and the relay knocks the character down (its PlayerHealth's condition), announces it
// (bus events 20 and, for a knock-down hit, 47), tells the controller through an animation
// event (a clip event of the controller's), lets a knock-down hit leave a replacement body
// pushed by the record's impulse, and turns the active avatar's camera. It also answers
// PlayerHealth's questions about the controller's situation, and carries a few entry points
// for scene content (switching away, handing the character to the second player and back).
#include <memory>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class DamageInfo;
class PlayerHealth;

// Bus event 20 from a relay: the record of the killing hit.
class DeathEventArgs : public GameEventArgs {
public:
    explicit DeathEventArgs(std::shared_ptr<const DamageInfo> damage) : damage_(std::move(damage)) {}
    const std::shared_ptr<const DamageInfo>& get_Damage() const { return damage_; }

private:
    std::shared_ptr<const DamageInfo> damage_;
};

// The push a replacement body gets: a force along a direction (0 and zero: at rest).
struct BodyImpulse {
    float force = 0.0f;
    Vector3 direction;
};

class CharacterDeathRelay : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterDeathRelay, MonoBehaviour)
public:
    // The controller hears the death as this clip event (the controller's clip-event receiver).
    static constexpr const char* kDeathMessage = "RaiseEvent";
    static constexpr const char* kDeathEventName = "Death";
    // The death by damage type 9.
    static constexpr const char* kSpecialDeathEventName = "SpecialDeath";
    static constexpr int kSpecialDeathType = 9;

    CharacterDeathRelay() = default;
    void Reflect(Reflector& r) override;

    Ref<CharacterAnimBase> get_Controller() const { return controller; }
    Ref<CharacterAnimBase> Controller() const { return controller; }

    // The character dies alone.
    void Kill(const Ref<GameObject>& source, const std::shared_ptr<const DamageInfo>& damage);
    // The character dies with its partner (other).
    void DieTogether(const Ref<GameObject>& source, const Ref<GameObject>& other,
                     const std::shared_ptr<const DamageInfo>& damage);
    // The partner (other) died: the camera turns to it, and a reaction code starts the action.
    void OtherCharacterReacts(const Ref<GameObject>& ignored, const Ref<GameObject>& other,
                              const std::shared_ptr<const DamageInfo>& damage);
    // The controller's death animation event (the special one for damage type 9), not
    // requiring a receiver.
    static void SendDeathMessage(const Ref<GameObject>& character, const std::shared_ptr<const DamageInfo>& damage);

    // The push of a knock-down hit by the record's impulse kind: 1 along the source's tracked
    // motion, 2 away from the source, anything else (or a kind whose source is gone) none.
    static BodyImpulse GetBodyImpulse(const DamageInfo& damage, const Ref<GameObject>& source, const Vector3& ownPosition);
    void SpawnBody(float force, const Vector3& direction);
    void SpawnBodyAtRest() { SpawnBody(0.0f, Vector3::zero); }

    // The controller's situation; false without a controller.
    bool IsOnLedge() const;
    bool IsFastHangFollow() const;
    bool IsInStayZone() const;
    bool IsMotorOverridden() const;
    bool IsUnderwater() const;
    // The motor is overridden while the character is not under water.
    bool IsOverriddenAboveWater() const;
    bool IsAvailable() const { return !IsMotorOverridden(); }

    // Entry points for scene content.
    void SwitchAwayIfAllowed();
    void HandToSecondPlayer();
    void ReturnToFirstPlayer();
    // False for the kinds 5, 6 and 7.
    static bool IsOrdinaryKind(int kind) { return kind < 5 || kind > 7; }

protected:
    void Awake() override;

private:
    // Points the active avatar's camera target switcher at other (logged when it has none).
    void TurnCamera(const Ref<GameObject>& other, const std::shared_ptr<const DamageInfo>& damage, bool together);
    // The knock-down's bus event 47 and body, for a knock-down hit on a free motor.
    bool LeavesBody(const std::shared_ptr<const DamageInfo>& damage) const;

    Ref<CharacterAnimBase> controller;
    Ref<PlayerHealth> health;
};

}  // namespace game
