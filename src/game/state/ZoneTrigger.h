#pragma once
// A zone of a level: a trigger volume (its collider is set up as a trigger in the scene, on a
// layer that only the characters reach) with the zone's id, its clock, its wind, its colour and
// two options. Entering it makes its zone the zone manager's current one (events 45, the zone
// event, the zone's record), hands the zone's avatar to the avatar manager, lets the characters
// switch again and lets the vitals take damage. Leaving it clears the current zone without an
// event, but only once nothing is left inside it nor inside another volume of the same zone:
// the girl may have left while the fox is still in, or she may stand in the zone's next volume.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class TimeOfDayClock;
class WindManager;

class ZoneTrigger : public MonoBehaviour {
    ENGINE_COMPONENT(ZoneTrigger, MonoBehaviour)
public:
    // Console switch (default 1) that makes every zone object a distance-culling group.
    static constexpr const char* kCullingSwitchName = "cull_zone_groups";

    ZoneTrigger() = default;
    void Reflect(Reflector& r) override;

    int get_ZoneId() const { return zoneId; }
    void set_ZoneId(int id) { zoneId = id; }
    // The zone's clock: the first one on the volume or its active children at start-up.
    Ref<TimeOfDayClock> get_TimeOfDay() const { return timeOfDay; }
    // The zone's wind manager, or null (a wind manager that starts in this zone sets it).
    Ref<WindManager> get_Wind() const { return wind; }
    void set_Wind(const Ref<WindManager>& manager) { wind = manager; }
    // While this zone is current the touch controls stay hidden, marked menu items are left
    // out and the shared render-texture options are not applied.
    bool get_IsRestricted() const { return isRestricted; }
    // A thrown light spawned in this zone uses its alternate impact.
    bool get_UsesAlternateVariant() const { return usesAlternateVariant; }
    void set_UsesAlternateVariant(bool on) { usesAlternateVariant = on; }
    // The zone's colour; the zone's effects read it.
    Color get_Color() const { return colour; }
    void set_Color(const Color& c) { colour = c; }

    // A debug-log line while `trace` is set.
    void Trace(const std::string& text) const;
    // Whether a collider the physics layers let through is inside (destroyed or switched-off
    // ones are dropped first: the engine tells nobody when they go).
    bool HasCollidersInside();
    int CollidersInside();

    // Serialised fields.
    int zoneId = -1;
    // What becomes the avatar manager's main avatar while this zone is current; without it
    // the volume ignores entries.
    Ref<Component> avatarTarget;
    bool isRestricted = false;
    bool usesAlternateVariant = false;
    Color colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool trace = false;
    // Also trace the stay messages.
    bool traceExtra = false;
    // No culling switch and no culling group.
    bool noCullingGroup = false;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

    Ref<TimeOfDayClock> timeOfDay;
    Ref<WindManager> wind;
    std::unique_ptr<ConsoleVariable> cullingSwitch;

private:
    // The first clock on the volume or on its switched-on children.
    Ref<TimeOfDayClock> FindClock() const;
    // Another live volume of this zone still has something inside.
    bool ZoneHeldElsewhere() const;
    void PruneInside();

    std::vector<Ref<Collider>> inside_;
};

}  // namespace game
