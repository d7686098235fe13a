/*
 * Copies a rendered texture to the screen in a way set by one static mode that all instances
 * share. Apply turns the mode into a blit material and the sibling's enabled state, and Present
 * reads that material after a render, so a mode that is only stored changes nothing on screen
 * until Apply runs.
 */
#include "game/presentation/camera/RenderToTextureEffect.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"

namespace game {

int RenderToTextureEffect::Mode = 0;
bool RenderToTextureEffect::ModeSet = false;

void RenderToTextureEffect::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Material", Material);
}

void RenderToTextureEffect::Awake() {
    // A mode stored through SetModeValue alone leaves ModeSet false, so the next effect to awake
    // puts it back to 0.
    if (!ModeSet) Mode = 0;
}

Ref<Behaviour> RenderToTextureEffect::FindToggled() {
    if (!ToggledBehaviour) ToggledBehaviour = GetComponent<RenderModeBehaviour>();
    return ToggledBehaviour;
}

void RenderToTextureEffect::Apply() {
    const Ref<Behaviour> toggled = FindToggled();
    switch (Mode) {
        case 0: BlitMaterial = Material; break;
        case 1:
        case 2: BlitMaterial = Ref<engine::Material>(); break;
        default: return;
    }
    if (toggled) toggled->set_enabled(Mode == 1);
}

void RenderToTextureEffect::Present() {
    if (!Source) return;
    if (BlitMaterial) Graphics::Blit(Source, Ref<RenderTexture>(), BlitMaterial, -1);
    else Graphics::Blit(Source, Ref<RenderTexture>());
    // Must come after the copy, which still reads the texture.
    Source->DiscardContents();
}

void RenderToTextureEffect::SetMode(int mode) {
    Mode = mode;
    ModeSet = true;
    if (const Ref<RenderToTextureEffect> effect = Object::FindObjectOfType<RenderToTextureEffect>()) effect->Apply();
}

// Wraps at Count: from mode 2, (2 + 1) % 3 gives 0.
void RenderToTextureEffect::CycleMode() { SetMode((Mode + 1) % static_cast<int>(RenderMode::Count)); }

void CameraTargetTexture::Assign(const Ref<Component>& c, const Ref<RenderTexture>& texture) {
    if (!c) return;
    if (const Ref<Camera> camera = c->GetComponent<Camera>()) camera->set_targetTexture(texture);
}

}  // namespace game
