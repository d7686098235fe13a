#pragma once
// The overlay lists the activation volumes as buttons while the in-game interface disables its
// menus; a click holds a volume on or off.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CullingRegistry;
class TouchControlsController;

class ActivationVolumeOverlay : public MonoBehaviour {
    ENGINE_COMPONENT(ActivationVolumeOverlay, MonoBehaviour)
public:
    static constexpr const char* kActivePrefix = "ON  ";
    static constexpr const char* kInactivePrefix = "off ";

    void Reflect(Reflector& r) override;

    bool get_Shown() const { return shown; }

    bool shown = false;
    Ref<TouchControlsController> touchControls;
    Ref<CullingRegistry> registry;

protected:
    void Start() override;
    void OnGUI() override;

private:
    void SetShown(bool show);
    bool touchControlsLookedUp_ = false;
};

}  // namespace game
