#pragma once
// Lists the AI area markers that joined it: markers join when they wake and leave when they
// are destroyed, so a listed marker may be inactive (readers check).
#include <vector>

#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker;

class AiAreaMarkerRegistry : public ManagerBase {
public:
    AiAreaMarkerRegistry() = default;

    const std::vector<Ref<AiAreaMarker>>& get_Markers() const { return markers_; }
    // Once per marker.
    void Add(const Ref<AiAreaMarker>& marker);
    // Nothing when absent.
    void Remove(const Ref<AiAreaMarker>& marker);

private:
    std::vector<Ref<AiAreaMarker>> markers_;
};

}  // namespace game
