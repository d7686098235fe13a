#pragma once
// The root of every AI: the companion AIs and the non-player creatures. So far it holds only
// what the distance culler and the character dump read: the current state's id (no state
// machine yet: ChangeState just records the id, -1 before any), the active and alerted flags.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class BaseAI : public MonoBehaviour {
    ENGINE_COMPONENT(BaseAI, MonoBehaviour)
public:
    BaseAI() = default;
    void Reflect(Reflector& r) override;

    void ChangeState(int id) { currentStateId_ = id; }
    bool IsInState(int id) const { return currentStateId_ >= 0 && currentStateId_ == id; }
    int CurrentStateId() const { return currentStateId_ < 0 ? 0 : currentStateId_; }

    virtual bool get_IsActive() const { return isActive_; }
    virtual void set_IsActive(bool active) { isActive_ = active; }
    virtual bool get_IsAlerted() const { return isAlerted_; }
    virtual void SetAlerted(bool alerted) { isAlerted_ = alerted; }

private:
    int currentStateId_ = -1;
    bool isActive_ = true;
    bool isAlerted_ = false;
};

}  // namespace game
