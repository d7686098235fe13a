#pragma once
// Drawing the scene at a chosen resolution: CameraTargetTexture points a camera at a render
// texture, and RenderToTextureEffect, on that camera, copies the texture to the screen after
// every render (through its material or plainly) and switches a sibling behaviour by the
// game-wide render mode (0 material copy, sibling off; 1 plain copy, sibling on; 2 plain copy,
// sibling off). The mode outlives scenes: one chosen before any effect exists is applied by the
// next effect's start.
#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/Prelude.h"

namespace game {

// The render modes the options cycle through.
enum class RenderMode { MaterialCopy = 0, PlainWithBehaviour = 1, Plain = 2, Count = 3 };

// The sibling that mode 1 switches on (a stand-in for whatever the picture needs then).
class RenderModeBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(RenderModeBehaviour, MonoBehaviour)
public:
    RenderModeBehaviour() = default;
};

class RenderToTextureEffect : public MonoBehaviour {
    ENGINE_COMPONENT(RenderToTextureEffect, MonoBehaviour)
public:
    RenderToTextureEffect() = default;
    void Reflect(Reflector& r) override;

    // Sets the copy material and the sibling by the mode; other modes change nothing.
    void Apply();
    // Copies the source texture to the screen (through the copy material when there is one),
    // then discards the texture's contents; nothing without a source.
    void Present();

    void set_Source(const Ref<RenderTexture>& source) { Source = source; }
    Ref<RenderTexture> get_Source() const { return Source; }
    Ref<engine::Material> get_BlitMaterial() const { return BlitMaterial; }
    Ref<Behaviour> get_ToggledBehaviour() const { return ToggledBehaviour; }

    static int GetMode() { return Mode; }
    static bool GetModeSet() { return ModeSet; }
    static void SetModeSet(bool set) { ModeSet = set; }
    // Stores the mode without applying it.
    static void SetModeValue(int mode) { Mode = mode; }
    // Stores the mode as chosen and applies it to the scene's first effect.
    static void SetMode(int mode);
    static void CycleMode();
    // Back to the program's start (for tests).
    static void ResetMode() {
        Mode = 0;
        ModeSet = false;
    }

    Ref<RenderTexture> Source;
    Ref<engine::Material> BlitMaterial;
    Ref<engine::Material> Material;

protected:
    void Awake() override;
    void Start() override { Apply(); }
    void OnPostRender() override { Present(); }

private:
    Ref<Behaviour> FindToggled();

    Ref<Behaviour> ToggledBehaviour;
    static int Mode;
    static bool ModeSet;
};

class CameraTargetTexture : public MonoBehaviour {
    ENGINE_COMPONENT(CameraTargetTexture, MonoBehaviour)
public:
    CameraTargetTexture() = default;
    // The camera on c's object renders into the texture (none: to the screen again).
    static void Assign(const Ref<Component>& c, const Ref<RenderTexture>& texture);
};

}  // namespace game
