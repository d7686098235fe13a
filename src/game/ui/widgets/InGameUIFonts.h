#pragma once
// The fonts of the current language that the in-game interface hands to its labels: three
// bitmap fonts of the widget kit and the two true-type fonts of the screen-space texts. The
// language page replaces them when the language changes.
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"
#include "kits/widgets/WidgetAssets.h"

namespace game {

struct InGameUIFonts {
    Ref<kits::widgets::UIFont> fontOther, fontDefault, fontStyle1;
    Ref<Font> ttfStyle2, ttfOther;

    // The set of the in-game interface the game root holds; null while it has none.
    static InGameUIFonts* OfManager();
};

}  // namespace game
