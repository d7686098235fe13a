#include "game/ui/widgets/LayerSetter.h"

#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Reflection.h"

namespace game {

void VisibilityToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Hide", &VisibilityToggle::Hide);
    r.Method("Show", &VisibilityToggle::Show);
}

bool VisibilityToggle::IsHidden() const { return !gameObject()->activeSelf(); }
void VisibilityToggle::Hide() { gameObject()->SetActive(false); }
void VisibilityToggle::Show() { gameObject()->SetActive(true); }

int LayerSetter::SpecialLayer = -1;

void LayerSetter::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("MoveToDefaultLayer", &LayerSetter::MoveToDefaultLayer);
    r.Method("MoveToSpecialLayer", &LayerSetter::MoveToSpecialLayer);
}

bool LayerSetter::IsOnDefaultLayer() const { return gameObject()->layer() == 0; }
void LayerSetter::MoveToDefaultLayer() { gameObject()->set_layer(0); }
void LayerSetter::MoveToSpecialLayer() { gameObject()->set_layer(GetSpecialLayer()); }

int LayerSetter::GetSpecialLayer() {
    if (SpecialLayer == -1) {
        const int n = Layers::Index(kSpecialLayerName);
        // A mask bit, not the number: the two agree only for layers 1 and 2. The modulo keeps
        // the sign of n - 1, so a missing layer lands on bit 30 as a 32-bit shift does.
        const int shift = ((n - 1) % 32 + 32) % 32;
        SpecialLayer = static_cast<int>(std::uint32_t(1) << shift);
    }
    return SpecialLayer;
}

}  // namespace game
