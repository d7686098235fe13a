#pragma once
// A character's look-at driver: while enabled and holding a target it turns the character's
// look toward it. For now it keeps the switches the animation controllers drive (enabled, the
// look flag with its saved value) and the target.
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class LookAtController : public MonoBehaviour {
    ENGINE_COMPONENT(LookAtController, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void set_Enabled(bool enabled) { set_enabled(enabled); }
    bool get_Enabled() const { return enabled(); }
    // Off keeps the look flag aside (when it is on) and clears it; on brings the kept flag back.
    void SetLookActive(bool active);
    bool get_LookActive() const { return lookFlag; }
    void set_LookTarget(Ref<Transform> target) { lookTarget = std::move(target); }
    Ref<Transform> get_LookTarget() const { return lookTarget; }
    // Enabled and holding a live target.
    bool get_HasTarget() const { return enabled() && bool(lookTarget); }

    bool lookFlag = false;
    Ref<Transform> lookTarget;

private:
    bool savedLookFlag_ = false;
};

}  // namespace game
