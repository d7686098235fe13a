/*
 * Apply gathers the layer objects into Revealed and either disables their renderers at once or
 * starts StepTimer. Update then walks Revealed by StepIndex and enables one renderer a step until
 * the list ends and the timer stops. Showing hides nothing first, so layers that are already
 * visible stay so.
 */
#include "game/fx/RendererCurveToggle.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/core/DebugLog.h"
#include "game/fx/morph/MeshEffectBuilder.h"

namespace game {

void RendererCurveToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("StepInterval", StepInterval);
    r.Field("HideAtStart", HideAtStart);
}

void RendererCurveToggle::Start() { OnGirl = static_cast<bool>(GetComponent<GirlAnimController>()); }

void RendererCurveToggle::Apply(bool show) {
    Revealed.clear();
    for (const Ref<SetRenderQueue>& layer : GetComponentsInChildren<SetRenderQueue>(false))
        if (layer) Revealed.push_back(layer->gameObject());
    if (OnGirl) {
        // Added last, so this child is revealed after the layers.
        if (const Ref<Transform> child = transform()->Find(kGirlChildPath)) Revealed.push_back(child->gameObject());
        else DebugLog::Log("RendererCurveToggle: no " + std::string(kGirlChildPath) + " under " + gameObject()->name());
    }
    if (show) {
        StepTimer.Start();
    } else {
        StepTimer.Stop();
        for (const Ref<GameObject>& go : Revealed)
            if (go)
                if (const Ref<Renderer> renderer = go->GetComponent<Renderer>()) renderer->set_enabled(false);
    }
    StepIndex = 0;
}

void RendererCurveToggle::Update() {
    if (!Started) {
        if (HideAtStart) Apply(false);
        Started = true;
    }
    // Elapsed time counts from Apply, not from the last step: at 0.2 s a step, layers 0, 1 and 2
    // are due at 0, 0.2 and 0.4 s. After a long frame the late layers follow one per Update.
    if (!StepTimer.IsRunning() || StepTimer.get_Elapsed() < StepInterval * float(StepIndex)) return;
    if (StepIndex >= int(Revealed.size())) return;  // nothing to reveal: the timer runs on
    if (const Ref<GameObject> go = Revealed[StepIndex])
        if (const Ref<Renderer> renderer = go->GetComponent<Renderer>()) renderer->set_enabled(true);
    // An entry that is gone or has no renderer still uses up its step.
    ++StepIndex;
    if (StepIndex >= int(Revealed.size())) {
        StepIndex = 0;
        StepTimer.Stop();
    }
}

}  // namespace game
