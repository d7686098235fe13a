#pragma once
// The style tag of a label: which of its language's fonts it takes (0 regular, 1 and 2 the two
// other styles) and whether it takes the true-type font rather than the bitmap one.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class LabelFontStyle : public MonoBehaviour {
    ENGINE_COMPONENT(LabelFontStyle, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int style = 0;
    bool useDynamicFont = false;
};

}  // namespace game
