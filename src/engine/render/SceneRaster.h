#pragma once
// The side view's scene pass: what each renderer draws (meshes lit per vertex, lines and trails
// as ribbons, particles as sprites), sorted by render queue, handed to the rasteriser.
#include "engine/math/Math.h"
#include "engine/render/Raster.h"

namespace engine {

class Material;
class Renderer;

namespace scenedraw {

struct View {
    Matrix4x4 view, projection;
    Vector3 eye;
    int mask = -1;
    raster::Target target;
};

// Every drawn renderer of the view's layers, opaque first (by queue, nearest first), then the
// transparent ones (by queue, sorting layer and order, farthest first).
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
