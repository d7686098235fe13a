#pragma once
// A full-screen colour fade, drawn by the immediate-mode GUI: fade in (from a colour to
// transparent) or fade out (from transparent to a colour), optionally after a delay and with a
// callback. One fader serves the game, reached through Instance (found or made on first use).
//
// From its start time the fade moves the shown colour by the change per second each frame,
// stops at the target and then calls the callback once; while anything is visible it covers
// the whole screen at its GUI depth. Only alpha changes: red, green and blue stay the colour's.
#include <functional>

#include "engine/gui/GUI.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

class ScreenFader : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenFader, MonoBehaviour)
public:
    static constexpr const char* kObjectName = "Screen Fader";

    // The fader: the instance, else one found in the scene, else one made on a new object.
    static Ref<ScreenFader> Instance();
    static void SetColor(float r, float g, float b, float a);
    static void StartFade(bool fadeIn, const Color& c, float duration);
    // The start time is now + delay (only with a duration above 0).
    static void StartFade(bool fadeIn, const Color& c, float duration, float delay);
    // The callback is kept first (only with a duration above 0).
    static void StartFade(bool fadeIn, std::function<void()> onComplete, const Color& c, float duration, float delay);
    // Destroys the instance's object; there must be an instance.
    static void DestroyInstance();
    static void ClearInstance();
    static bool HasInstance();

    bool IsFading() const { return fading_; }

    GUIStyle style;
    Ref<Texture2D> texture;
    Color currentColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color targetColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color colorDelta{0.0f, 0.0f, 0.0f, 0.0f};
    int guiDepth = -1000;
    float startTime = 0.0f;
    std::function<void()> onComplete;

protected:
    void Awake() override;
    void Update() override;
    void OnGUI() override;

private:
    void Init();
    void Show(const Color& c);
    void Fade(bool fadeIn, const Color& c, float duration);

    bool fading_ = false;
};

}  // namespace game
