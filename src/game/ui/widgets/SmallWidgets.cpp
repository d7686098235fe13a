/*
 * Runs small interface components from engine callbacks: Awake checks or caches references, Start
 * decides once whether an object stays active, and Update advances the waiting dots or a group's
 * visibility. The sprite toggle and the dots label later use what Awake cached without checking it
 * again. The gameplay group polls the game manager and the open panels, then leaves the work to
 * one setter that acts only on a change.
 */
#include "game/ui/widgets/SmallWidgets.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Time.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/GameManager.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/state/ZoneManager.h"

namespace game {

void ProgressFill::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("fillImage", fillImage);
}

void ProgressFill::Awake() {
    // Fails early, since Value and SetValue dereference the image unchecked.
    if (!fillImage) throw MissingReferenceException("ProgressFill '" + gameObject()->name() + "': no fill image assigned");
}

void SpriteToggle::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("onSprite", onSprite);
    r.Field("offSprite", offSprite);
    r.Field("isOn", isOn);
}

void SpriteToggle::Awake() {
    // SetOn writes through this cached image, so it must not run before Awake. The reflected isOn
    // is not applied here; the image keeps its sprite until SetOn is called.
    image = GetComponent<Image>();
    if (!onSprite) throw MissingReferenceException("SpriteToggle '" + gameObject()->name() + "': no on sprite assigned");
    if (!offSprite) throw MissingReferenceException("SpriteToggle '" + gameObject()->name() + "': no off sprite assigned");
}

void SpriteToggle::SetOn(bool on) {
    isOn = on;
    image->set_sprite(on ? onSprite : offSprite);
}

void LoadingDotsLabel::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("interval", interval);
    r.Field("maxDots", maxDots);
    r.Field("dot", dot);
}

void LoadingDotsLabel::Awake() { label = GetComponent<Text>(); }

void LoadingDotsLabel::OnEnable() { label->set_text(""); }

void LoadingDotsLabel::Update() {
    elapsed += Time::unscaledDeltaTime();
    if (!(elapsed > interval)) return;
    // Overshoot is dropped, so a long frame still makes only one step.
    elapsed = 0.0f;
    const std::string& text = label->text();
    // With maxDots 3 and a one-character dot, lengths 0, 1 and 2 grow by one; length 3 fails the
    // test and restarts at a single dot.
    if (text.size() < size_t(maxDots) * dot.size()) label->set_text(text + dot);
    else label->set_text(dot);
}

void HideWhenOverlayActive::Start() {
    const GameManager* game = GameManager::get_ExistingInstance();
    if (game && game->get_OverlayShown()) gameObject()->SetActive(false);
}

void HideOnDefaultLevel::Start() {
    const ZoneManager* zones = ZoneManager::Get();
    if (zones && zones->IsOnDefaultLevel()) gameObject()->SetActive(false);
}

void GameplayOnlyGroup::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("root", root);
    r.Field("effectSystem", effectSystem);
    r.Field("isShown", isShown);
}

void GameplayOnlyGroup::Awake() {
    // Inactive children are included. The lists are taken once, so children added under root later
    // are not switched.
    renderers = root->GetComponentsInChildren<Renderer>(true);
    fades = root->GetComponentsInChildren<TimedAlphaMorpher>(true);
}

void GameplayOnlyGroup::Update() {
    const GameManager* game = GameManager::get_ExistingInstance();
    if (!game || MenuPanel::IsAnyPanelOpen()) {
        SetShown(false);
        return;
    }
    // Below 2, with no panel open, the group keeps whatever visibility it had.
    if (int(game->get_State()) >= 2) SetShown(true);
}

void GameplayOnlyGroup::SetShown(bool shown) {
    // Update calls this every frame; without this return the fades and the graph would restart
    // each time.
    if (isShown == shown) return;
    isShown = shown;
    if (shown) {
        if (!root->activeSelf()) root->SetActive(true);
        for (const Ref<TimedAlphaMorpher>& fade : fades)
            if (fade) fade->ResetFade();
        // A group without a graph of its own has nothing to rebuild.
        if (effectSystem) effectSystem->Rebuild();
    }
    for (const Ref<Renderer>& renderer : renderers)
        if (renderer) renderer->set_enabled(shown);
}

void IntTag::Reflect(Reflector& r) {
    SnapPageItem::Reflect(r);
    r.Field("value", value);
}

}  // namespace game
