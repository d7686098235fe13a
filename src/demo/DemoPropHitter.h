#pragma once
// The demo's sender of knocks: while a playable character stands within its radius it sends
// its receiver "Hit" every interval, and "Break" with the last of its hits (a crate that a
// character leans on cracks and gives way).
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class DemoPropHitter : public MonoBehaviour {
    ENGINE_COMPONENT(DemoPropHitter, MonoBehaviour)
public:
    static constexpr const char* kHitMessage = "Hit";
    static constexpr const char* kBreakMessage = "Break";

    void Reflect(Reflector& r) override;
    void Update() override;
    int get_Hits() const { return hits_; }

    Ref<GameObject> receiver;
    float radius = 1.2f;
    float interval = 0.5f;
    int hitsToBreak = 3;

private:
    bool CharacterNear() const;
    GameTimer timer_;
    int hits_ = 0;
};

}  // namespace game
