/*
 * Keeps a process-wide list of raw pointers that a group joins in its constructor and leaves in
 * its destructor, so that the list never holds a group past its destruction.
 */
#include "engine/render/SortingGroup.h"

#include <algorithm>

#include "engine/object/Reflection.h"

namespace engine {

namespace {
std::vector<SortingGroup*>& groups() {
    static auto* list = new std::vector<SortingGroup*>();  // outlives static destruction
    return *list;
}
}  // namespace

SortingGroup::SortingGroup() { groups().push_back(this); }
SortingGroup::~SortingGroup() { std::erase(groups(), this); }

void SortingGroup::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("sortingOrder", sortingOrder_);
}

const std::vector<SortingGroup*>& SortingGroup::All_() { return groups(); }

}  // namespace engine
