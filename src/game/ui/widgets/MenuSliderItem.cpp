#include "game/ui/widgets/MenuSliderItem.h"

#include "engine/math/Mathf.h"
#include "engine/object/Reflection.h"

namespace game {

void MenuSliderItem::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("value", value);
    r.Field("step", step);
    r.Field("isEnabled", isEnabled);
    r.Method("Previous", &MenuSliderItem::Previous);
    r.Method("Next", &MenuSliderItem::Next);
}

void MenuSliderItem::Previous() {
    if (isEnabled) value = Mathf::Clamp01(value - step);
}
void MenuSliderItem::Next() {
    if (isEnabled) value = Mathf::Clamp01(value + step);
}

}  // namespace game
