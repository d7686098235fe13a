#pragma once
// Hides a character's shell layers (the objects of its SetRenderQueue components, and on the
// girl one child at a fixed path) at once, or reveals them again one by one, a step apart: the
// character's states ask for it as they are entered or left. A new Apply starts again from the
// first layer.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class RendererCurveToggle : public MonoBehaviour {
    ENGINE_COMPONENT(RendererCurveToggle, MonoBehaviour)
public:
    // The girl's own child that is revealed after the layers.
    static constexpr const char* kGirlChildPath = "Wet Hair";

    RendererCurveToggle() = default;
    void Reflect(Reflector& r) override;

    // Gathers the layers; true starts revealing them, false hides them all at once.
    void Apply(bool show);
    bool IsRevealing() const { return StepTimer.IsRunning(); }

    std::vector<Ref<GameObject>> Revealed;
    float StepInterval = 0.2f;
    GameTimer StepTimer;
    int StepIndex = 0;
    bool HideAtStart = false;
    bool Started = false;
    bool OnGirl = false;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
