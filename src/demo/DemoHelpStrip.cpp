/*
 * After the frame's updates, lights the dot whose index equals the current page item's tag value,
 * or the page number if it has no IntTag; a number beyond the dots lights none.
 */
#include "demo/DemoHelpStrip.h"

namespace game {

void DemoHelpStrip::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("strip", strip);
    r.Field("dots", dots);
}

void DemoHelpStrip::LateUpdate() {
    if (!strip || !dots) return;
    const Ref<SnapPageItem> page = strip->CurrentPageItem();
    const Ref<IntTag> tag = page.As<IntTag>();
    const int shown = tag ? tag->get_Value() : strip->CurrentPage();
    const auto& lights = dots->Dots();
    for (size_t i = 0; i < lights.size(); ++i)
        if (lights[i]) lights[i]->SetOn(int(i) == shown);
}

}  // namespace game
