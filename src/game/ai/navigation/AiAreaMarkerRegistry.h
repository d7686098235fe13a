#pragma once
// The game root's list of the AI area markers that joined it (a marker joins at its awake and
// leaves when it is destroyed, unless it is unlisted), in the order they joined.
#include <vector>

#include "engine/object/Object.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker;

class AiAreaMarkerRegistry : public ManagerBase {
public:
    AiAreaMarkerRegistry() = default;

    // The game root's registry, or none.
    static AiAreaMarkerRegistry* Get();

    const std::vector<Ref<AiAreaMarker>>& get_Markers() const { return markers_; }
    // Once each.
    void Add(const Ref<AiAreaMarker>& marker);
    // Nothing when absent.
    void Remove(const Ref<AiAreaMarker>& marker);

private:
    std::vector<Ref<AiAreaMarker>> markers_;
};

}  // namespace game
