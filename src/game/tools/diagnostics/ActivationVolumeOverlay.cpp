/*
 * Draws a column of on-screen buttons, one for each live volume in the registry, and applies
 * clicks to them. OnGUI drives it: the UI manager's menu flag decides the shown state, and
 * SetShown passes a change on to the touch controls before any button is drawn.
 */
#include "game/tools/diagnostics/ActivationVolumeOverlay.h"

#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/object/Reflection.h"
#include "engine/io/Device.h"
#include "game/core/GameRoot.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/level/culling/ActivationVolume.h"

namespace game {

void ActivationVolumeOverlay::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("shown", shown);
    r.Field("touchControls", touchControls);
    r.Field("registry", registry);
}

void ActivationVolumeOverlay::Start() {
    if (!registry) registry = GetComponent<CullingRegistry>();
}

void ActivationVolumeOverlay::SetShown(bool show) {
    if (show == shown) return;
    shown = show;
    // The search for the touch controls runs at most once, even when it finds nothing.
    if (!touchControlsLookedUp_ && !touchControls) {
        touchControlsLookedUp_ = true;
        touchControls = Object::FindObjectOfType<TouchControlsController>();
    }
    if (touchControls) touchControls->set_IgnoreScreenTouches(show);
}

void ActivationVolumeOverlay::OnGUI() {
    const Ref<InGameUIManager> ui = GameRoot::Find<InGameUIManager>();
    if (!ui) return;
    if (!ui->get_MenuDisabled()) {
        SetShown(false);
        return;
    }
    SetShown(true);
    if (!registry) return;
    const Ref<ActivationVolumeOverlay> self(this);
    // A copy: a click's handlers may change the registry's list.
    const std::vector<Ref<ActivationVolume>> list = registry->get_Volumes();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // Up to five volumes get a fifth of the height each, which also keeps an empty list from
    // dividing by zero; from six on, the height is shared out. At height 600, three volumes give
    // rows of 120 and twelve give rows of 50.
    const float rowHeight = list.size() >= 6 ? height / static_cast<float>(list.size()) : height / 5.0f;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Ref<ActivationVolume> volume = list[i];
        if (!volume) continue;
        const bool active = volume->IsActive();
        const Rect row(10.0f, 10.0f + static_cast<float>(i) * rowHeight, width * 0.25f, rowHeight);
        const std::string caption = std::string(active ? kActivePrefix : kInactivePrefix) + volume->gameObject()->name();
        if (!GUI::Button(row, GUIContent(caption))) continue;
        volume->mode = active ? ActivationVolume::kForcedOff : ActivationVolume::kForcedOn;
        ActivationVolume::SetActiveIfChanged(*volume, !active);
        // A click's handlers may also destroy this overlay, so the loop stops once it is gone.
        if (!self) return;
    }
}

}  // namespace game
