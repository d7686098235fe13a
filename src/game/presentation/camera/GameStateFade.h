#pragma once
// The full-screen fades of the respawn: while the game manager is in the respawn hold or the
// respawn fade, a texture covers the screen with an alpha read from a curve over the state's
// progress. The host lives on the camera rig and keeps a child drawer that is active only in
// those two states.
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

class GameStateFadeDrawer : public MonoBehaviour {
    ENGINE_COMPONENT(GameStateFadeDrawer, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The alpha the drawer gives the texture now, before clamping; none outside the two states.
    static bool AlphaFor(int state, float progress, const AnimationCurve& respawnCurve,
                         const AnimationCurve& fadeCurve, float& alpha);

    AnimationCurve respawnCurve;  // the respawn hold (state 8)
    AnimationCurve fadeCurve;     // the respawn fade (state 9)
    Ref<Texture> texture;

protected:
    void OnGUI() override;
};

class GameStateFadeHost : public MonoBehaviour {
    ENGINE_COMPONENT(GameStateFadeHost, MonoBehaviour)
public:
    static constexpr const char* kDrawerName = "State Fade";

    void Reflect(Reflector& r) override;
    Ref<GameStateFadeDrawer> get_Drawer() const { return drawer_; }

    AnimationCurve respawnCurve;
    AnimationCurve fadeCurve;
    Ref<Texture> texture;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<GameStateFadeDrawer> drawer_;
};

}  // namespace game
