/*
 * Covers the screen with a texture whose opacity follows a curve during the two respawn states.
 * The host creates the drawer on a child object in Start, hands it the curves and texture, and
 * from then on only switches the child on and off by the game state. The drawer reads the state
 * and its progress again in each OnGUI call, so no fade time is stored here.
 */
#include "game/presentation/camera/GameStateFade.h"

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "game/core/GameManager.h"

namespace game {

namespace {
// The drawn alpha overshoots the curve a little so that the curve's end covers the screen fully.
constexpr float kAlphaGain = 1.2f;
constexpr float kFadeCurveLead = 0.1f;

// Has to name the same states as AlphaFor: a state missing here keeps the drawer inactive, and one
// missing there draws nothing.
bool InFadeState(PlayState state) { return state == PlayState::Respawn || state == PlayState::RespawnFade; }
}  // namespace

void GameStateFadeDrawer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("respawnCurve", respawnCurve);
    r.Field("fadeCurve", fadeCurve);
    r.Field("texture", texture);
}

// Returns false and leaves alpha untouched outside the two states. The result may fall below 0 or
// exceed 1, so the caller clamps it.
bool GameStateFadeDrawer::AlphaFor(int state, float progress, const AnimationCurve& respawnCurve,
                                   const AnimationCurve& fadeCurve, float& alpha) {
    if (state == static_cast<int>(PlayState::RespawnFade)) {
        alpha = (fadeCurve.Evaluate(progress) - kFadeCurveLead) * kAlphaGain;
        return true;
    }
    if (state == static_cast<int>(PlayState::Respawn)) {
        alpha = respawnCurve.Evaluate(progress) * kAlphaGain;
        return true;
    }
    return false;
}

void GameStateFadeDrawer::OnGUI() {
    const GameManager* game = GameManager::get_ExistingInstance();
    if (game == nullptr || !texture) return;
    float alpha = 0.0f;
    if (!AlphaFor(static_cast<int>(game->get_State()), game->GetStateProgress(), respawnCurve, fadeCurve, alpha)) return;
    // Only the alpha is replaced; the current GUI colour keeps tinting the texture.
    Color colour = GUI::color();
    colour.a = Mathf::Clamp01(alpha);
    GUI::set_color(colour);
    GUI::DrawTexture(Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), texture);
}

void GameStateFadeHost::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("respawnCurve", respawnCurve);
    r.Field("fadeCurve", fadeCurve);
    r.Field("texture", texture);
}

void GameStateFadeHost::Start() {
    const Ref<GameObject> child = GameObject::Create(kDrawerName);
    child->transform()->SetParent(transform(), false);
    drawer_ = child->AddComponent<GameStateFadeDrawer>();
    // Handed over once, so assigning the host's fields after Start does not reach the drawer.
    drawer_->respawnCurve = respawnCurve;
    drawer_->fadeCurve = fadeCurve;
    drawer_->texture = texture;
}

// The check runs on the host because an inactive child gets no updates and could not switch itself
// back on.
void GameStateFadeHost::Update() {
    if (!drawer_) return;
    const GameManager* game = GameManager::get_ExistingInstance();
    const bool show = game != nullptr && InFadeState(game->get_State());
    const Ref<GameObject> child = drawer_->gameObject();
    if (child->activeSelf() != show) child->SetActive(show);
}

// The child belongs to the rig's object, so it would outlive the host if only this component were
// removed.
void GameStateFadeHost::OnDestroy() {
    if (drawer_) Object::Destroy(drawer_->gameObject());
}

}  // namespace game
