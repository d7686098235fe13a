#pragma once
// SortingGroup: the renderers under its object (its own and its descendants') are drawn as one
// whole by the side view. Where two groups (or a group and a see-through prop) stand on one
// depth plane their parts would otherwise interleave pixel by pixel; the side view squeezes a
// group's depth toward its object's own and moves it toward the camera by `sortingOrder`, so
// that on one plane the higher order is drawn whole in front, and groups at clearly different
// depths still stand where they are. A renderer belongs to the nearest enabled group above it.
#include <vector>

#include "engine/object/Component.h"

namespace engine {

class SortingGroup : public Behaviour {
    ENGINE_COMPONENT(SortingGroup, Behaviour)
public:
    SortingGroup();
    ~SortingGroup() override;
    void Reflect(Reflector& r) override;

    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int o) { sortingOrder_ = o; }

    // Every group alive (enabled or not), for the side view.
    static const std::vector<SortingGroup*>& All_();

private:
    int sortingOrder_ = 0;
};

}  // namespace engine
