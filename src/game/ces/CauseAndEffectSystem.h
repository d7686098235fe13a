#pragma once
// The scene component that owns one cause-and-effect graph: its node lists by kind, the lookups
// the nodes resolve their links through, the running and stopped flags they read, and the
// hidden holder object their components live on.
//
// This is the part the node model needs; the throttled update, auto-start, run control with
// its node resets, named timers and graph editing join it with the system's own work.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ces/CES2Condition.h"
#include "game/ces/CES2Effect.h"
#include "game/ces/CES2Trigger.h"
#include "game/ces/CES2Value.h"
#include "game/core/Prelude.h"

namespace game {

class CauseAndEffectSystem : public MonoBehaviour {
    ENGINE_COMPONENT(CauseAndEffectSystem, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    bool IsRunning() const { return running_; }
    // Ignored while stopped; otherwise stores the flag.
    void SetRunning(bool value);
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool value) { stopped_ = value; }

    // Add (node): sets the node's system and appends it to the kind's list.
    CES2Trigger* AddTrigger(std::unique_ptr<CES2Trigger> node);
    CES2Condition* AddCondition(std::unique_ptr<CES2Condition> node);
    CES2Effect* AddEffect(std::unique_ptr<CES2Effect> node);
    CES2Value* AddValue(std::unique_ptr<CES2Value> node);
    CES2CompoundValue* AddCompoundValue(std::unique_ptr<CES2CompoundValue> node);

    const std::vector<std::unique_ptr<CES2Trigger>>& GetTriggers() const { return triggers_; }
    const std::vector<std::unique_ptr<CES2Condition>>& GetConditions() const { return conditions_; }
    const std::vector<std::unique_ptr<CES2Effect>>& GetEffects() const { return effects_; }
    const std::vector<std::unique_ptr<CES2Value>>& GetValues() const { return values_; }
    const std::vector<std::unique_ptr<CES2CompoundValue>>& GetCompoundValues() const { return compoundValues_; }

    // The first node with the id among triggers, effects, conditions, values and compound
    // values, in that order; null when none.
    CES2Object* FindNodeById(int id) const;
    CES2Value* FindValueNodeById(int id) const;
    CES2CompoundValue* FindCompoundValueById(int id) const;
    // The name the node components use for FindCompoundValueById.
    CES2CompoundValue* FindCompoundValueNode(int id) const { return FindCompoundValueById(id); }

    // Parents a node component's object under the hidden holder (made when missing).
    void AttachComponentObject(const Ref<GameObject>& object);
    Ref<GameObject> GetComponentHolder();
    static constexpr const char* kHolderName = "CES2 Components";

    int layoutMode = 0;

private:
    std::vector<std::unique_ptr<CES2Trigger>> triggers_;
    std::vector<std::unique_ptr<CES2Condition>> conditions_;
    std::vector<std::unique_ptr<CES2Effect>> effects_;
    std::vector<std::unique_ptr<CES2Value>> values_;
    std::vector<std::unique_ptr<CES2CompoundValue>> compoundValues_;
    Ref<GameObject> holder_;
    bool running_ = false;
    bool stopped_ = false;
};

}  // namespace game
