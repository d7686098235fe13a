#pragma once
// Keeps a touchable element's box collider around the labels below it, so that its touch area
// follows the text when texts change length (a language switch). A request marks the element
// and switches the component on; the next update refits once and switches it off again.
#include "engine/math/Geometry.h"
#include "engine/object/Component.h"
#include "engine/physics/Collider.h"
#include "game/core/EventManager.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UILabel;
}

namespace game {

class LabelBoundsCollider : public MonoBehaviour {
    ENGINE_COMPONENT(LabelBoundsCollider, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The engine messages scene data sends by name to ask for a refit.
    static constexpr const char* kRefitMessage = "RefitLabelBounds";
    static constexpr const char* kTextChangedMessage = "OnLabelTextChanged";

    // Ignored unless RefitOnRequest: marks the element and switches the component on.
    void RequestRefit();
    void RefitLabelBounds() { RequestRefit(); }
    void OnLabelTextChanged() { RequestRefit(); }
    // The label's box (its drawing dimensions, or its corners when it draws all of itself) with
    // the centre carried into this object's local space and the size as the label measures it.
    Bounds MeasureLabel(const Ref<kits::widgets::UILabel>& label) const;

    bool RefitOnRequest = true;
    bool LogLabels = false;
    bool KeepInEditor = false;  // serialised with the scene; nothing here reads it
    bool FitLabelWidths = false;
    Bounds bounds;
    Ref<BoxCollider> Collider;
    bool Dirty = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refit();

    EventSubscription events_;
};

}  // namespace game
