#include "game/ui/panels/MenuPanelItem.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "kits/widgets/UILabel.h"

namespace game {

namespace {

// The upper-case code point of a lower-case Latin-1 or Latin Extended-A letter; others unchanged.
char32_t UpperLatin(char32_t c) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // Latin Extended-A pairs its letters upper then lower, on even code points in the first and
    // third runs and on odd ones in the second and fourth.
    const bool evenFirst = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddFirst = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenFirst && (c & 1) == 1) return c - 1;
    if (oddFirst && (c & 1) == 0) return c - 1;
    return c;
}

}  // namespace

std::string UpperCaseEntryText(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += char(std::toupper(lead));
            continue;
        }
        // Two-byte sequences cover both blocks; anything else is copied byte for byte.
        const bool twoBytes = (lead & 0xE0) == 0xC0 && i + 1 < text.size() &&
                              (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
        if (!twoBytes) {
            out += text[i];
            continue;
        }
        const char32_t c = (char32_t(lead & 0x1F) << 6) | char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F);
        const char32_t upper = UpperLatin(c);
        out += char(0xC0 | (upper >> 6));
        out += char(0x80 | (upper & 0x3F));
        ++i;
    }
    return out;
}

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
    for (const Ref<kits::widgets::UILabel>& label : root.GetComponentsInChildren<kits::widgets::UILabel>(true)) {
        label->set_effectStyle(on ? kits::widgets::LabelEffect::Shadow : kits::widgets::LabelEffect::None);
        if (!on) continue;
        label->set_effectDistance(Vector2(1.0f, 1.0f));
        label->set_effectColor(Color::white);
    }
}

}  // namespace game
