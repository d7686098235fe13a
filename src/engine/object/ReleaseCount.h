#pragma once
// How many engine objects the registry has freed so far. A pointer found alive while this
// count stands is still alive, so a cache of that check costs one compare.
#include <cstdint>

namespace engine {

namespace detail {
extern uint64_t objectReleases;
}

inline uint64_t ObjectReleaseCount() { return detail::objectReleases; }

}  // namespace engine
