/*
 * Opens and closes two list panels through methods registered by name for the buttons. Both share
 * Toggle, which takes the member by reference: that Ref is itself the open state, so an empty one
 * means the next press adds a copy under this object.
 */
#include "demo/DemoDeveloperTools.h"

#include "engine/io/PlayerPrefs.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

void DemoDeveloperTools::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("jumpListPrefab", jumpListPrefab);
    r.Field("flagListPrefab", flagListPrefab);
    r.Method("OpenJumpList", &DemoDeveloperTools::OpenJumpList);
    r.Method("OpenFlags", &DemoDeveloperTools::OpenFlags);
}

void DemoDeveloperTools::Toggle(const Ref<GameObject>& prefab, Ref<MenuPanel>& open) {
    if (open) {
        kits::widgets::WidgetTools::Destroy(open->gameObject());
        // Cleared at once, so the next press makes a fresh copy instead of touching the destroyed
        // panel.
        open = {};
        return;
    }
    const Ref<GameObject> made = kits::widgets::WidgetTools::AddChild(gameObject(), prefab);
    open = made ? made->GetComponent<MenuPanel>() : Ref<MenuPanel>();
    if (!open) {
        Debug::LogError("DemoDeveloperTools: no panel to open on " + gameObject()->name());
        return;
    }
    // The copy keeps the place its prefab gives it beside the box.
    made->transform()->set_localPosition(prefab->transform()->localPosition());
    open->Setup();
}

void HintCardSeenFlag::OnEnable() { PlayerPrefs::SetInt(get_Key(), 1); }

}  // namespace game
