/*
 * Undoes what happened to a resettable object by swapping it for a copy of a template.
 * PrepareTemplate has to run first, since it makes the inactive copies that ResetFromTemplate
 * instantiates; without a template a reset leaves the object in place. Each replacement is handed
 * the template references of its predecessor, so the same template serves later restarts. Marks on
 * the clone and id components tell the static registry which objects are live, and RebuildRegistry
 * relies on them when it fills the map again, before it brings the template poses up to date.
 */
#include "game/state/CheckpointRestoreClone.h"

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/scene/Runtime.h"
#include "game/ces/CES2Behaviour.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/UniqueObjectId.h"
#include "game/level/ropes/ProceduralRope.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/TriggerBase.h"

namespace game {

namespace {

// The constant exists for its initialiser, which installs the hook. The map is static and would
// otherwise carry entries for old scene objects past a runtime reset.
const bool registryResetInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { CheckpointRestoreClone::ClearRegistry(); });
    return true;
}();

// Plain log lines of the restore write nothing, as every plain log entry point of the game.
void Log(const std::string& line) { DebugLog::Log(line); }

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

// The id component of the object, made and given an id when it has none.
Ref<UniqueObjectId> EnsureIdOn(const Ref<GameObject>& object) {
    Ref<UniqueObjectId> id = object->GetComponent<UniqueObjectId>();
    if (!id) id = object->AddComponent<UniqueObjectId>();
    id->EnsureId();
    return id;
}

void HideNodeHolder(const Ref<CauseAndEffectSystem>& system) {
    if (!system) return;
    if (const Ref<Transform> holder = system->transform()->Find(CauseAndEffectSystem::kHolderName))
        holder->gameObject()->set_hideFlags(HideFlags::HideInHierarchy);
}

// Local values mean the same place only under the same parent, so callers put a copy beside its
// source before taking the pose over.
void CopyLocalPose(const Ref<Transform>& from, const Ref<Transform>& to) {
    to->set_localPosition(from->localPosition());
    to->set_localRotation(from->localRotation());
    to->set_localScale(from->localScale());
}

Ref<GameObject> CopyOf(const Ref<GameObject>& original) { return Object::Instantiate(original).As<GameObject>(); }

// Every system on the object and under it that takes part in the zone forgets that it has run.
void ClearBegunUnder(const Ref<GameObject>& root) {
    if (!root) return;
    ZoneActivity::ForEachInZone<CauseAndEffectSystem>(root, [](const Ref<CauseAndEffectSystem>& s) { s->ClearBegun(); });
}

}  // namespace

void CheckpointRestoreClone::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("templateCopy", templateCopy);
    r.Field("sourceName", sourceName);
    r.Field("extraObjects", extraObjects);
    r.Field("extraCopies", extraCopies);
    r.Field("destroyOnReset", destroyOnReset);
    r.Field("keepState", keepState);
    r.Field("isTemplateCopy", isTemplateCopy);
    r.Field("isResetting", isResetting);
}

std::unordered_map<std::string, Ref<GameObject>>& CheckpointRestoreClone::registry() {
    // Built on first use, so code that runs during static initialisation can reach the map
    // whatever the order of the source files.
    static std::unordered_map<std::string, Ref<GameObject>> map;
    return map;
}

// ---- the template ----

void CheckpointRestoreClone::NotifyListeners(bool before) {
    // The list is gathered before the first call, so components that a listener adds are not told
    // in this round. The cast picks out the listeners, as their interface is not itself a
    // component type.
    std::vector<Ref<MonoBehaviour>> behaviours;
    ZoneActivity::FillInZone<MonoBehaviour>(gameObject(), behaviours);
    for (const Ref<MonoBehaviour>& behaviour : behaviours) {
        // A listener may destroy another one, or the object.
        auto* listener = dynamic_cast<ICheckpointCloneListener*>(behaviour.get());
        if (listener == nullptr) continue;
        if (before) listener->OnBeforeTemplateCopy();
        else listener->OnAfterTemplateCopy();
    }
}

void CheckpointRestoreClone::PrepareTemplate() {
    // The template carries this component too; without the test it would go on to make a template
    // of itself.
    if (isTemplateCopy) {
        Log("PrepareTemplate on the template copy " + name());
        return;
    }
    // A replacement made by ResetFromTemplate arrives with this set, so it keeps the existing
    // template instead of taking a new one from its present state.
    if (templateCopy) return;
    const Ref<CheckpointRestoreClone> self(this);
    // The id must exist before copying, so that the template and the instances made from it carry
    // the same one. References by id find the replacement through that.
    EnsureIdOn(gameObject());
    NotifyListeners(true);
    if (!self) return;

    const Ref<GameObject> copy = CopyOf(gameObject());
    PrepareCopy(copy);
    copy->transform()->SetParent(transform()->parent(), false);
    CopyLocalPose(transform(), copy->transform());
    // With this mark IsRegistrable refuses the template and everything under it, so the template
    // cannot take over the registry entry of the live object whose id it shares.
    if (const Ref<CheckpointRestoreClone> copied = copy->GetComponent<CheckpointRestoreClone>()) copied->isTemplateCopy = true;
    copy->SetActive(false);
    templateCopy = copy;
    // The plain name is kept apart from the suffixes so that they do not pile up. Door gives the
    // template "Door (template)", and each replacement is named "Door (restored)" however often it
    // is reset.
    sourceName = name();
    copy->set_name(sourceName + kTemplateSuffix);

    // Sized in advance so that index i pairs an extra object with its copy. A missing extra leaves
    // a null slot, which ResetFromTemplate logs and skips.
    extraCopies.assign(extraObjects.size(), Ref<UniqueObjectId>());
    for (size_t i = 0; i < extraObjects.size(); ++i) {
        const Ref<UniqueObjectId> extra = extraObjects[i];
        if (!extra) {
            SetupFault::Report(*this, "CheckpointRestoreClone: extra object " + std::to_string(i) + " is missing");
            continue;
        }
        const Ref<GameObject> source = extra->gameObject();
        EnsureIdOn(source);
        const Ref<GameObject> c = CopyOf(source);
        PrepareCopy(c);
        c->transform()->SetParent(source->transform()->parent(), false);
        c->transform()->set_localPosition(source->transform()->localPosition());
        c->SetActive(false);
        // For an extra object Lamp that belongs to Door this gives "Lamp (template of Door)".
        c->set_name(source->name() + kExtraCopyInfix + sourceName + kExtraCopyClose);
        // An extra object need not have a CheckpointRestoreClone, so the template mark goes on its
        // id component, which IsRegistrable tests as well. A copy without an id is not entered in
        // the list, and a reset will not restore from it.
        if (const Ref<UniqueObjectId> copiedId = c->GetComponent<UniqueObjectId>()) {
            copiedId->set_IsTemplateCopy(true);
            extraCopies[i] = copiedId;
        } else {
            Log("PrepareTemplate: the copy of " + source->name() + " has no id");
        }
    }
    NotifyListeners(false);
}

void CheckpointRestoreClone::PrepareCopy(const Ref<GameObject>& copy) {
    if (!copy) return;
    ZoneActivity::ForEachInZone<ProceduralRope>(copy, [](const Ref<ProceduralRope>& rope) {
        for (const Ref<ConfigurableJoint>& joint : rope->GetComponentsInChildren<ConfigurableJoint>(true))
            if (joint) Object::Destroy(joint);
    });
    ZoneActivity::ForEachInZone<CauseAndEffectSystem>(copy, [](const Ref<CauseAndEffectSystem>& s) { HideNodeHolder(s); });
    // The direct call covers the root's own system whether or not the walk above visits it; hiding
    // a holder twice changes nothing.
    HideNodeHolder(copy->GetComponent<CauseAndEffectSystem>());
    ZoneActivity::ForEachInZone<CES2Behaviour>(copy, [](const Ref<CES2Behaviour>& node) {
        node->gameObject()->set_hideFlags(HideFlags::HideInHierarchy);
    });
}

// ---- the reset ----

void CheckpointRestoreClone::ResetFromTemplate() {
    // All reasons to leave the object alone are tested before anything is changed, so each early
    // return up to the template test keeps the instance live and unmarked.
    Ref<CauseAndEffectSystem> system = GetComponent<CauseAndEffectSystem>();
    if (!system) system = ZoneActivity::GetFirstInZone<CauseAndEffectSystem>(gameObject());
    const Ref<UniqueObjectId> ownId = GetComponent<UniqueObjectId>();
    if (ownId && ownId->get_KeptByCheckpoint()) return;  // removed by a checkpoint: the restart destroys it
    if (!ownId) Log("ResetFromTemplate: " + name() + " has no unique id");
    if (keepState) return;
    if (system) {
        const bool stopped = system->keepStateAcrossRestore ? system->GetStoppedAtCheckpoint() : system->IsStopped();
        if (stopped) return;
    }
    if (!templateCopy) {
        Log("ResetFromTemplate: no template of " + sourceName + " for " + name());
        return;
    }

    // Everything this instance hands on, taken before it is switched off (its own disable
    // handlers may touch it).
    const Ref<CheckpointRestoreClone> self(this);
    const Ref<GameObject> source = templateCopy;
    const std::string baseName = sourceName;
    const std::vector<Ref<UniqueObjectId>> extras = extraObjects;
    const std::vector<Ref<UniqueObjectId>> copies = extraCopies;
    const std::vector<Ref<UniqueObjectId>> doomed = destroyOnReset;

    // Destruction waits until the end of the frame but the mark counts at once: until then
    // IsRegistrable has to refuse the old object, or it could take back the entry of its
    // replacement.
    if (ownId) ownId->set_IsDiscarded(true);
    for (const Ref<UniqueObjectId>& entry : doomed) {
        if (!entry) continue;
        entry->set_IsDiscarded(true);
        Object::Destroy(entry->gameObject());
    }
    // Set before the object is switched off, so that its disable handlers can already tell a
    // replacement from an ordinary deactivation.
    isResetting = true;
    gameObject()->SetActive(false);
    // A disable handler may have destroyed the object already. From here on the method works with
    // the locals taken above and no longer with its own members.
    if (self) Object::Destroy(gameObject());
    if (!source) return;

    const Ref<GameObject> fresh = CopyOf(source);
    PrepareCopy(fresh);
    fresh->transform()->SetParent(source->transform()->parent(), false);
    const Ref<CheckpointRestoreClone> freshClone = fresh->GetComponent<CheckpointRestoreClone>();
    if (freshClone) {
        // The template was copied before its source's templateCopy was filled in, so the reference
        // has to be handed over here. The template mark came along with the copy and must go
        // before Register, which would otherwise refuse the new object.
        freshClone->templateCopy = source;
        freshClone->sourceName = baseName;
        freshClone->isTemplateCopy = false;
        freshClone->isResetting = false;
    }
    fresh->set_name(baseName + kInstanceSuffix);
    CopyLocalPose(source->transform(), fresh->transform());
    // Switched on only when marks, name and pose are in place, so code that runs on activation
    // finds the finished object.
    fresh->SetActive(true);
    if (const Ref<UniqueObjectId> freshId = fresh->GetComponent<UniqueObjectId>()) {
        // The template's id carries no marks; a copy made before a mark was set may.
        freshId->set_IsTemplateCopy(false);
        freshId->set_IsDiscarded(false);
        Register(freshId);
    }

    if (!freshClone || copies.empty() || extras.empty()) return;
    // Both lists start as null slots of full length, so a pair that cannot be restored does not
    // shift the indices of those after it.
    freshClone->extraObjects.assign(extras.size(), Ref<UniqueObjectId>());
    freshClone->extraCopies.assign(extras.size(), Ref<UniqueObjectId>());
    for (size_t i = 0; i < extras.size(); ++i) {
        const Ref<UniqueObjectId> copy = i < copies.size() ? copies[i] : Ref<UniqueObjectId>();
        // Without a copy nothing could take the old extra object's place, so it is left standing.
        if (!copy) {
            Log(extras[i] ? "ResetFromTemplate: no copy of extra object " + extras[i]->name()
                          : "ResetFromTemplate: extra object " + std::to_string(i) + " of " + baseName + " is gone");
            continue;
        }
        // The old object is retired only if it still exists; the copy alone is enough to bring
        // back one that was destroyed during play.
        if (const Ref<UniqueObjectId> old = extras[i]) {
            old->set_IsDiscarded(true);
            old->gameObject()->SetActive(false);
            Object::Destroy(old->gameObject());
        }
        // Switching off the old object may run handlers that destroy the copy, hence the second
        // test.
        if (!copy) continue;
        const Ref<GameObject> r = CopyOf(copy->gameObject());
        const Ref<UniqueObjectId> rId = r->GetComponent<UniqueObjectId>();
        if (rId) rId->set_IsTemplateCopy(false);
        r->transform()->SetParent(copy->transform()->parent(), false);
        CopyLocalPose(copy->transform(), r->transform());
        r->SetActive(true);
        // Activation can run code that destroys the new clone or the new extra object; then there
        // is nothing left to record the pair on.
        if (!freshClone || !r) return;
        // The template copy itself is passed on, not the new instance, so the next reset does not
        // start from what happens to that instance.
        freshClone->extraCopies[i] = copy;
        freshClone->extraObjects[i] = rId;
        Register(rId);
        // An extra object may hold further objects with ids of their own. Each of them takes over
        // its entry here, so lookups do not lead into the retired hierarchy.
        std::vector<Ref<UniqueObjectId>> inner;
        ZoneActivity::FillInZone<UniqueObjectId>(r, inner);
        for (const Ref<UniqueObjectId>& id : inner)
            if (id) Register(id);
    }
}

void CheckpointRestoreClone::ClearSystemStartFlags() {
    ClearBegunUnder(gameObject());
    for (const Ref<UniqueObjectId>& copy : extraCopies)
        if (copy) ClearBegunUnder(copy->gameObject());
}

// Only the pose moves to the template; its other state stays as it was copied. An object at height
// 2 when the template was made and at height 5 at the last sync comes back at height 5.
void CheckpointRestoreClone::SyncTemplateTransform() {
    if (templateCopy) CopyLocalPose(transform(), templateCopy->transform());
    for (size_t i = 0; i < extraObjects.size(); ++i) {
        const Ref<UniqueObjectId> extra = extraObjects[i];
        const Ref<UniqueObjectId> copy = i < extraCopies.size() ? extraCopies[i] : Ref<UniqueObjectId>();
        if (!extra || !copy) {
            Log("SyncTemplateTransform: extra object " + std::to_string(i) + " of " + name() + " has no pair");
            continue;
        }
        CopyLocalPose(extra->transform(), copy->transform());
    }
}

// ---- the registry ----

Ref<UniqueObjectId> CheckpointRestoreClone::GetIdComponent() {
    Ref<UniqueObjectId> id = GetComponent<UniqueObjectId>();
    if (!id) {
        id = gameObject()->AddComponent<UniqueObjectId>();
        // A template made before this point lacks the new component; restores of this object
        // will hand out a copy without it.
        if (templateCopy) Log("Added an id to " + gameObject()->name() + " after its template was made");
    }
    id->EnsureId();
    return id;
}

void CheckpointRestoreClone::Register(const Ref<UniqueObjectId>& id) {
    if (!id) {
        Log("CheckpointRestoreClone.Register: no id component");
        return;
    }
    Ref<GameObject> object = id->gameObject();
    // Assignment overwrites, so the object registered last under an id wins. That lets a fresh
    // copy take over from the retired one without removing the old entry first.
    if (IsRegistrable(object)) registry()[id->get_Id()] = object;
}

Ref<GameObject> CheckpointRestoreClone::FindById(const std::string& id) {
    if (id.empty()) {
        Log("CheckpointRestoreClone.FindById: empty id");
        return Ref<GameObject>();
    }
    auto& map = registry();
    auto it = map.find(id);
    // Looks up with find because indexing the map would add an empty entry for each unknown id. An
    // entry may outlive its object, so callers have to test the result.
    return it == map.end() ? Ref<GameObject>() : it->second;
}

bool CheckpointRestoreClone::IsRegistrable(const Ref<GameObject>& object) {
    if (!object) return false;
    // Starts at the object itself and climbs to the root. A lever inside a template is refused
    // through the template's mark although its own id carries none.
    for (Ref<Transform> t = object->transform(); t; t = t->parent()) {
        Ref<GameObject> g = t->gameObject();
        if (auto clone = g->GetComponent<CheckpointRestoreClone>(); clone && (clone->isResetting || clone->isTemplateCopy))
            return false;
        if (auto uid = g->GetComponent<UniqueObjectId>(); uid && (uid->get_IsDiscarded() || uid->get_IsTemplateCopy()))
            return false;
    }
    return true;
}

void CheckpointRestoreClone::RebuildRegistry() {
    const Ref<ZoneTrigger> zone = Object::FindObjectOfType<ZoneTrigger>();
    if (!zone) {
        // Nothing to rebuild from: the ids registered so far still name their objects.
        Log("CheckpointRestoreClone.RebuildRegistry: no zone volume");
        return;
    }
    // Starting from an empty map drops the ids of objects that are gone. When two live objects
    // share an id, the one later in the list keeps the entry.
    registry().clear();
    std::vector<Ref<UniqueObjectId>> ids;
    ZoneActivity::FillInZone<UniqueObjectId>(zone->gameObject(), ids);
    for (const Ref<UniqueObjectId>& id : ids) {
        if (!id) continue;
        if (id->get_Id().empty()) {
            Log("CheckpointRestoreClone.RebuildRegistry: " + id->name() + " has an empty id");
            continue;
        }
        if (IsRegistrable(id->gameObject())) registry()[id->get_Id()] = id->gameObject();
    }
    // The volumes' own handlers and the pose copies may destroy objects: each is checked again.
    for (const Ref<UniqueObjectId>& id : ids) {
        if (!id || !IsRegistrable(id->gameObject())) continue;
        if (const Ref<TriggerBase> volume = id->GetComponent<TriggerBase>()) volume->ResolveTargetFromId(true);
        if (!id) continue;
        if (const Ref<CheckpointRestoreClone> clone = id->GetComponent<CheckpointRestoreClone>()) clone->SyncTemplateTransform();
    }
}

void CheckpointRestoreClone::ClearRegistry() { registry().clear(); }
// Counts entries, including those whose object has been destroyed since it was registered.
size_t CheckpointRestoreClone::RegistryCount() { return registry().size(); }

}  // namespace game
