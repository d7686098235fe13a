#pragma once
// The marker components of distance activation culling (tools/diagnostics/DistanceActivationCuller):
// level objects and zone triggers carry them to tell the cullers how to treat what lies below.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

// Marks an object the culler switches on and off as a whole.
class DistanceCullingMarker : public MonoBehaviour {
    ENGINE_COMPONENT(DistanceCullingMarker, MonoBehaviour)
};

// Marks an object whose rigidbody the culler makes kinematic while it is far.
class DistanceCullingBodyMarker : public MonoBehaviour {
    ENGINE_COMPONENT(DistanceCullingBodyMarker, MonoBehaviour)
};

// Keeps its object and everything below it out of every culler's collection.
class CullingExclusionMarker : public MonoBehaviour {
    ENGINE_COMPONENT(CullingExclusionMarker, MonoBehaviour)
};

// The root of a group culled together: objects below it are never culled on their own.
class DistanceCullingGroup : public MonoBehaviour {
    ENGINE_COMPONENT(DistanceCullingGroup, MonoBehaviour)
};

}  // namespace game
