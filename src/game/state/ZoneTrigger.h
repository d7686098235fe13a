#pragma once
// A zone of a level: a trigger volume (its collider is set up as a trigger in the scene) with
// the zone's id and its options. Entering it makes its zone the zone manager's current one;
// leaving it clears the current zone without an event. So far it holds what the touch controls
// and the zone manager read, and the zone's wind manager (which registers itself at its start);
// the avatar hand-over, the switch lock, the vitals, the time of day and the culling group are
// not here yet.
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"

namespace game {

class TimeOfDayClock;

class WindManager;

class ZoneTrigger : public MonoBehaviour {
    ENGINE_COMPONENT(ZoneTrigger, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int get_ZoneId() const { return zoneId; }
    // The zone's own clock, on its object; null without one.
    Ref<TimeOfDayClock> get_TimeOfDay() const;
    void set_ZoneId(int id) { zoneId = id; }
    // While this zone is current the touch controls stay hidden.
    bool get_IsRestricted() const { return isRestricted; }
    bool get_UsesAlternateVariant() const { return usesAlternateVariant; }
    void set_UsesAlternateVariant(bool on) { usesAlternateVariant = on; }
    // The zone's wind manager, or null.
    Ref<WindManager> get_Wind() const { return wind; }
    void set_Wind(const Ref<WindManager>& manager) { wind = manager; }

    int zoneId = -1;
    bool isRestricted = false;
    bool usesAlternateVariant = false;

    // The zone's colour; the zone's particle tints read it when they first run.
    Color get_Color() const { return color_; }
    void set_Color(const Color& c) { color_ = c; }

protected:
    Ref<WindManager> wind;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};

    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;
};

}  // namespace game
