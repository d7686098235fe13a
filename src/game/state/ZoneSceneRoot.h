#pragma once
// The root of a streamed zone scene's content: names the zone the content belongs to, and takes
// over objects from another root of the same zone, recreating the bare grouping objects between.
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class ZoneSceneRoot : public MonoBehaviour {
    ENGINE_COMPONENT(ZoneSceneRoot, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int get_ZoneId() const { return zoneId; }
    // Whether obj lies under a root of this zone with only bare grouping objects between (root
    // found from obj when not given). path, when given, receives those grouping objects from the
    // one below the root down to obj's parent.
    bool IsUnderRoot(const Ref<GameObject>& obj, Ref<ZoneSceneRoot>& root, std::vector<Ref<Transform>>* path,
                     bool logErrors) const;
    // Moves obj from its root to this one, under grouping objects of the same names (made when
    // missing); world poses are kept. A failure leaves the hierarchy as it was.
    bool AttachObject(const Ref<GameObject>& obj);

    int zoneId = 1;
};

}  // namespace game
