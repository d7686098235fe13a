/*
 * Registers the two style fields by name; the component has no other behaviour.
 */
#include "game/ui/panels/LabelFontStyle.h"

#include "engine/object/Reflection.h"

namespace game {

void LabelFontStyle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("style", style);
    r.Field("useDynamicFont", useDynamicFont);
}

}  // namespace game
