#pragma once
// The link through which cameras, triggers, spawners, ropes and followers share one Bezier path:
// whoever follows the path holds the link, and whoever lays the path sets it on the link.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/level/paths/BezierPath.h"

namespace game {

class BezierPathLink : public MonoBehaviour {
    ENGINE_COMPONENT(BezierPathLink, MonoBehaviour)
public:
    BezierPathLink() = default;
    void Reflect(Reflector& r) override;

    Ref<BezierPath> get_Path() const { return path; }
    void set_Path(const Ref<BezierPath>& value) { path = value; }

    Ref<BezierPath> path;
};

}  // namespace game
