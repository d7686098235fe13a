#include "game/ces/CauseAndEffectSystem.h"

#include "engine/object/Transform.h"

namespace game {

void CauseAndEffectSystem::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("layoutMode", layoutMode);
}

void CauseAndEffectSystem::SetRunning(bool value) {
    if (stopped_) return;
    running_ = value;
}

namespace {
template <class T>
T* Append(CauseAndEffectSystem* system, std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> node) {
    node->SetSystem(Ref<CauseAndEffectSystem>(system));
    list.push_back(std::move(node));
    return list.back().get();
}

template <class T>
T* FindIn(const std::vector<std::unique_ptr<T>>& list, int id) {
    for (const auto& node : list)
        if (node->Id == id) return node.get();
    return nullptr;
}
}  // namespace

CES2Trigger* CauseAndEffectSystem::AddTrigger(std::unique_ptr<CES2Trigger> node) {
    return Append(this, triggers_, std::move(node));
}
CES2Condition* CauseAndEffectSystem::AddCondition(std::unique_ptr<CES2Condition> node) {
    return Append(this, conditions_, std::move(node));
}
CES2Effect* CauseAndEffectSystem::AddEffect(std::unique_ptr<CES2Effect> node) {
    return Append(this, effects_, std::move(node));
}
CES2Value* CauseAndEffectSystem::AddValue(std::unique_ptr<CES2Value> node) {
    return Append(this, values_, std::move(node));
}
CES2CompoundValue* CauseAndEffectSystem::AddCompoundValue(std::unique_ptr<CES2CompoundValue> node) {
    return Append(this, compoundValues_, std::move(node));
}

CES2Object* CauseAndEffectSystem::FindNodeById(int id) const {
    if (CES2Object* n = FindIn(triggers_, id)) return n;
    if (CES2Object* n = FindIn(effects_, id)) return n;
    if (CES2Object* n = FindIn(conditions_, id)) return n;
    if (CES2Object* n = FindIn(values_, id)) return n;
    return FindIn(compoundValues_, id);
}

CES2Value* CauseAndEffectSystem::FindValueNodeById(int id) const { return FindIn(values_, id); }

CES2CompoundValue* CauseAndEffectSystem::FindCompoundValueById(int id) const { return FindIn(compoundValues_, id); }

Ref<GameObject> CauseAndEffectSystem::GetComponentHolder() {
    if (holder_) return holder_;
    for (Transform* child : transform()->children_()) {
        if (child->gameObject()->name() == kHolderName) {
            holder_ = child->gameObject();
            return holder_;
        }
    }
    holder_ = GameObject::Create(kHolderName);
    holder_->set_hideFlags(HideFlags::HideInHierarchy);
    holder_->SetActive(false);
    holder_->transform()->SetParent(transform(), false);
    return holder_;
}

void CauseAndEffectSystem::AttachComponentObject(const Ref<GameObject>& object) {
    if (object) object->transform()->SetParent(GetComponentHolder()->transform(), false);
}

}  // namespace game
