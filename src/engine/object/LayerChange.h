#pragma once
// Engine-internal: told of every change of an object's layer, with the layer it had (the physics
// layer keeps a record of what its queries see change, and a query's layer mask sees layers).
namespace engine {
class GameObject;
extern void (*layerChangeListener_)(GameObject& go, int oldLayer);
}  // namespace engine
