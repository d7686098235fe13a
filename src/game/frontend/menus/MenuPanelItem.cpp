/*
 * Registers the fields of menu descriptors and menu items with the reflector under fixed names,
 * and switches the shadow effect of all labels below an object.
 */
#include "game/frontend/menus/MenuPanelItem.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "kits/widgets/UILabel.h"

namespace game {

void MenuItemInfo::Reflect(Reflector& r) {
    r.Field("command", command);
    r.Field("order", order);
    r.Field("text", text);
    r.Field("textKey", textKey);
    r.Field("reference1", reference1);
    r.Field("reference2", reference2);
    r.Field("reference3", reference3);
    r.Field("reference4", reference4);
    r.Field("dialogPrefab", dialogPrefab);
    r.Field("dialogTitleKey", dialogTitleKey);
    r.Field("dialogTextKey", dialogTextKey);
    r.Field("confirmOnlyWithProgress", confirmOnlyWithProgress);
    r.Field("reference5", reference5);
    r.Field("optionId", optionId);
    r.Field("flags", flags);
}

void MenuPanelItem::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("info", info);
    r.Field("confirmDialog", confirmDialog);
}

void MenuPanelItem::SetLabelShadows(GameObject& root, bool on) {
    // Inactive labels are included, so one that is switched on later already has the right effect.
    for (const Ref<kits::widgets::UILabel>& label : root.GetComponentsInChildren<kits::widgets::UILabel>(true)) {
        label->set_effectStyle(on ? kits::widgets::LabelEffect::Shadow : kits::widgets::LabelEffect::None);
        // Switching off leaves distance and colour as they were; switching on sets both again, so
        // nothing depends on their earlier values.
        if (!on) continue;
        label->set_effectDistance(Vector2(1.0f, 1.0f));
        label->set_effectColor(Color::white);
    }
}

}  // namespace game
