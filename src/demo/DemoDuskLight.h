#pragma once
// The demo's dusk lamp: from dusk to dawn on the current zone's clock the girl lights her
// carried light when the player starts to aim (her aim pose asked for while the light is out),
// so that her light states go from lighting it to holding it up. By day an aim lights nothing.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class DemoDuskLight : public MonoBehaviour {
    ENGINE_COMPONENT(DemoDuskLight, MonoBehaviour)
public:
    DemoDuskLight() = default;
    void Reflect(Reflector& r) override;

    // True while the current zone's clock is out of its day.
    static bool IsDusk();

protected:
    void Update() override;
};

}  // namespace game
