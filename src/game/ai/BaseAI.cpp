#include "game/ai/BaseAI.h"

#include "engine/object/Reflection.h"
#include "game/ai/navigation/NavNodeGraph.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

namespace game {

void BaseAI::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("waypointNetwork", waypointNetwork_);
}

void BaseAI::StartCurveDelay() {
    if (const Ref<CharacterAnimBase> c = GetComponent<CharacterAnimBase>()) c->get_queuedJump() = true;
    curveDelayTimer_.Start();
}

void BaseAI::ChangeState(int id) {
    if (currentStateId_ == id) return;
    const int left = currentStateId_;
    currentStateId_ = id;
    // A handler may destroy the AI; the entry is told only while it lives.
    const Ref<BaseAI> alive(this);
    if (left >= 0 && StateChanged.IsSet()) {
        AIStateChangedArgs exit(left, false);
        StateChanged(this, &exit);
    }
    if (!alive || !StateChanged.IsSet()) return;
    AIStateChangedArgs entry(id, true);
    StateChanged(this, &entry);
}

void BaseAI::Signal(int kind) {
    if (!Signalled.IsSet()) return;
    AIEventArgs args(kind, transform()->position());
    Signalled(this, &args);
}

std::unique_ptr<IPlayableCharacter> BaseAI::MakeInputSource() {
    return std::make_unique<AIInputSource>(Ref<MonoBehaviour>(this));
}

}  // namespace game
