#pragma once
// Small scene components used around the framework: a layout that pins four border objects to
// the edges of the camera view, the brief pause that two cause-and-effect nodes start, a label
// showing a localised text, and a button that loads a level.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UILabel;
}

namespace game {

class ScreenEdgeLayout : public MonoBehaviour {
    ENGINE_COMPONENT(ScreenEdgeLayout, MonoBehaviour)
public:
    // Each border object sits half of this size inside its edge, plus the margin.
    static constexpr float kBorderSize = 0.5f;

    void Reflect(Reflector& r) override;

    // The world point at viewport (1, 1) at depth z - camera z, with z set to 0.
    static Vector3 ViewCornerAtDepth(const Ref<Camera>& camera, float worldZ);
    // Places the four objects; also run every late update.
    void Layout();

    Ref<GameObject> top, bottom, right, left;
    float depth = 0.0f;
    Ref<Camera> camera;
    float marginX = 0.0f;
    float marginY = 0.0f;

protected:
    void Start() override;
    void LateUpdate() override { Layout(); }
};

class BriefPauseRoutine {
public:
    // Waits a second, then holds the game paused (with the pause menu blocked) across four
    // frame ends. Start it on the game manager.
    static Coroutine Create();
    // The interface's menus-disabled flag that the pause menu opener reads.
    static bool get_MenusDisabled() { return menusDisabled_; }
    static void set_MenusDisabled(bool on) { menusDisabled_ = on; }

private:
    static inline bool menusDisabled_ = false;
};

class LocalizedLabel : public MonoBehaviour {
    ENGINE_COMPONENT(LocalizedLabel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The label's text becomes the key's text in the current language (the key itself when
    // the language lacks it); nothing once the label is gone.
    void Refresh();
    const std::string& get_Key() const { return key_; }
    void set_Key(const std::string& key) { key_ = key; }

protected:
    // Takes the label's text as the key.
    void Start() override;

private:
    std::string key_;
    Ref<kits::widgets::UILabel> label_;
};

class LevelLoadButton : public MonoBehaviour {
    ENGINE_COMPONENT(LevelLoadButton, MonoBehaviour)
public:
    // The object hidden while the level loads, found by this name on first use.
    static constexpr const char* kHiddenObjectName = "LevelLoadHidden";

    void Reflect(Reflector& r) override;
    // The widget kit's click message: hides the object and loads the level by name.
    void OnClick();

    std::string levelName;

private:
    Ref<GameObject> hidden_;
};

}  // namespace game
