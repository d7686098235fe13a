#pragma once
// The demo's help strip on the developer page: three pages (moving, jumping, switching
// characters) in a snapping paged view, stepped by its page buttons or flicked, the page in the
// middle standing out; this lights the dot of the page shown (its tag's number).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/ui/widgets/PageControls.h"

namespace game {

class DemoHelpStrip : public MonoBehaviour {
    ENGINE_COMPONENT(DemoHelpStrip, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<SnappingScrollRect> strip;
    Ref<PageDotsSlider> dots;

private:
    void LateUpdate() override;
};

}  // namespace game
