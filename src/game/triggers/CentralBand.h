#pragma once
// The central band of a traversal volume: the middle share of its x extent, between two side
// strips.

namespace game {

// Whether a progress across a volume (0 .. 1) lies strictly inside its central band of that
// width. The edges belong to the side strips; a width like 0.8 is not exact in floats, so a
// progress within 1e-6 of an edge counts as on it.
inline bool IsInCentralBandOf(float progress, float bandWidth) {
    constexpr float kEdge = 1e-6f;
    const float h = (1.0f - bandWidth) / 2.0f;
    return h + kEdge < progress && progress < 1.0f - h - kEdge;
}

}  // namespace game
