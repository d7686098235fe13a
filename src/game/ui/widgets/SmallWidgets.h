#pragma once
// Small components of the interface's canvases and screens, each doing one thing: a progress
// fill, a two-state sprite icon (also the page dots), a waiting ellipsis, objects that remove
// themselves while a full-screen overlay is up or on the default level, a group of world objects
// shown only during free play, and a page carrying one integer.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"
#include "game/ui/widgets/SnappingScrollRect.h"

namespace game {

class CauseAndEffectSystem;
class TimedAlphaMorpher;

// The bar of a download: an image filled by the value (clamped to 0..1 by the image).
class ProgressFill : public MonoBehaviour {
    ENGINE_COMPONENT(ProgressFill, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    float Value() const { return fillImage->fillAmount(); }
    void SetValue(float value) { fillImage->set_fillAmount(value); }

    Ref<Image> fillImage;

protected:
    void Awake() override;
};

// An icon with an on and an off sprite.
class SpriteToggle : public MonoBehaviour {
    ENGINE_COMPONENT(SpriteToggle, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    bool IsOn() const { return isOn; }
    void SetOn(bool on);

    Ref<Sprite> onSprite;
    Ref<Sprite> offSprite;
    bool isOn = true;
    Ref<Image> image;

protected:
    void Awake() override;
};

// "." "..", "..." and round again, one step per interval of real time (paused too).
class LoadingDotsLabel : public MonoBehaviour {
    ENGINE_COMPONENT(LoadingDotsLabel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float interval = 0.5f;
    int maxDots = 3;
    Ref<Text> label;
    float elapsed = 0.0f;
    std::string dot = ".";

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// Removes its object when it starts while a full-screen overlay is shown.
class HideWhenOverlayActive : public MonoBehaviour {
    ENGINE_COMPONENT(HideWhenOverlayActive, MonoBehaviour)
protected:
    void Start() override;
};

// Removes its object when it starts on the default level.
class HideOnDefaultLevel : public MonoBehaviour {
    ENGINE_COMPONENT(HideOnDefaultLevel, MonoBehaviour)
protected:
    void Start() override;
};

// World objects shown only during free play: hidden (renderers off) while a menu panel is open
// or without a game manager; shown again once play runs, restarting their fades and the
// group's cause-and-effect graph.
class GameplayOnlyGroup : public MonoBehaviour {
    ENGINE_COMPONENT(GameplayOnlyGroup, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void SetShown(bool shown);
    bool get_IsShown() const { return isShown; }
    void set_IsShown(bool shown) { isShown = shown; }

    Ref<GameObject> root;
    Ref<CauseAndEffectSystem> effectSystem;
    std::vector<Ref<TimedAlphaMorpher>> fades;
    std::vector<Ref<Renderer>> renderers;
    bool isShown = false;

protected:
    void Awake() override;
    void Update() override;
};

// A page of a snapping view carrying one integer (the value its page stands for).
class IntTag : public SnapPageItem {
    ENGINE_COMPONENT(IntTag, SnapPageItem)
public:
    void Reflect(Reflector& r) override;
    int get_Value() const { return value; }

    int value = 0;
};

}  // namespace game
