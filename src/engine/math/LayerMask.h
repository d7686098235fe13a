#pragma once
// A set of layers as a bit mask; converts to and from int both ways, as the engine's does.

#include <string>
#include <vector>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // Layer names come from the project's layer table (engine/object/Layers.h).
    static int NameToLayer(const std::string& layerName);  // -1 when no layer has the name
    static std::string LayerToName(int layer);              // empty for an unnamed layer
    // The mask of the named layers; unknown names add nothing.
    template <class... Names>
    static int GetMask(const Names&... names) {
        int mask = 0;
        ((mask |= Bit(NameToLayer(std::string(names)))), ...);
        return mask;
    }
    static int GetMask(const std::vector<std::string>& names) {
        int mask = 0;
        for (const auto& n : names) mask |= Bit(NameToLayer(n));
        return mask;
    }

private:
    static constexpr int Bit(int layer) { return layer >= 0 && layer < 32 ? int(1u << layer) : 0; }
};

}  // namespace engine
