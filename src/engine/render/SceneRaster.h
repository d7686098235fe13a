#pragma once
// The side view's scene pass: what each renderer draws (meshes lit per vertex, lines and trails
// as ribbons, particles as sprites), sorted by render queue, handed to the rasteriser.
#include "engine/math/Math.h"
#include "engine/render/Raster.h"

namespace engine {

class Material;
class Renderer;

namespace scenedraw {

// A sorting group's depth as drawn: every view depth d of its items becomes
// pivot + (d - pivot) * kSquash - toward (pivot: the group object's view depth; toward: its order
// times kStep), written into the vertices' depth only, so the picture's shapes stay as they are.
struct DepthSlab {
    static constexpr float kSquash = 1.0f / 64.0f;
    static constexpr float kStep = 0.01f;  // units toward the camera per step of order
    bool on = false;
    float pivot = 0.0f, toward = 0.0f;
    float Depth(float d) const { return on ? pivot + (d - pivot) * kSquash - toward : d; }
};

struct View {
    Matrix4x4 view, projection;
    Vector3 eye;
    int mask = -1;
    raster::Target target;
    DepthSlab slab;  // of the item being drawn (set by DrawRenderers)
};

// Every drawn renderer of the view's layers, opaque first (by queue, nearest first), then the
// transparent ones (by queue, sorting layer and order, farthest first); a renderer under a
// `SortingGroup` at its group's depth slab (the group drawn whole). The target's depth is
// cleared (over its clip) first, when there is anything to draw: a camera of a few layers that
// has nothing in view (the interface's, the letterbox bars') writes no depth at all.
void DrawRenderers(View& view);

// Whether the view draws something of this renderer itself (the debug layer outlines all).
bool Draws(const Renderer& renderer);

// How a material's shader draws, by the shader's name and queue.
struct Look {
    Color colour{1, 1, 1, 1};
    bool lit = false;
    raster::Surface surface;
    int queue = 2000;
    // The texture is sampled where the pixel lies on the screen (a reflection's), not by the
    // mesh's coordinates.
    bool screenUv = false;
};
Look LookOf(const Material* material);

}  // namespace scenedraw
}  // namespace engine
