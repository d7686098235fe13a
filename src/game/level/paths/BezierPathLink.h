#pragma once
// The link through which an object follows a Bezier path: a look-at controller (the path
// constraint) takes it as its target. So far only the component the level logic hands on; the
// path it holds comes with the Bezier paths.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class BezierPathLink : public MonoBehaviour {
    ENGINE_COMPONENT(BezierPathLink, MonoBehaviour)
public:
    BezierPathLink() = default;
};

}  // namespace game
