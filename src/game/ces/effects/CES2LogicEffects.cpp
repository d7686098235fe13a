/*
 * Runs the graph effects that act on shared game services: input, rumble, messages, renderers,
 * variables, spawning, timers, achievements and insights. Execute does the work of a node, and
 * Node->Fire(true) completes it, usually in the same call. The named timer completes from OnUpdate
 * instead, and the menu widget from its tween callback. The variable and spawn effects have inputs
 * that overwrite their fields, so they call Node->DispatchValues before reading those fields.
 * Services are looked up at run time and tested for null. The static registration at the end adds
 * the classes to the effect family.
 */
#include "game/ces/effects/CES2LogicEffects.h"

#include "engine/math/Quaternion.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Runtime.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/core/SceneUtilities.h"
#include "game/core/SetupFault.h"
#include "game/core/Singleton.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/EventDelegate.h"
#include "kits/widgets/UITweener.h"

namespace game {

namespace {

// The level's game manager; null without one.
GameManager* LiveGameManager() { return GameRoot::Find<GameManager>().get(); }

// The node is tested before its system, so an effect without either yields false instead of
// dereferencing null.
bool SystemRuns(const CES2Effect* node) { return node && node->GetSystem() && node->IsSystemRunning(); }

}  // namespace

// ---- 13 ----

void CES2SetInputEnabledEffect::Reflect(Reflector& r) {
    // The base call registers the inherited members; without it they would drop out of this
    // class's reflected data.
    CES2EffectBehaviour::Reflect(r);
    r.Field("disableInput", disableInput);
}

void CES2SetInputEnabledEffect::Execute() {
    // The field says "disable" while the wrapper expects "enable", hence the negation:
    // disableInput = true passes false.
    InputWrapper::SetInputEnabled(!disableInput);
    Node->Fire(true);
    // The pause is a coroutine hosted by the game manager, and the node has already fired, so
    // completion does not wait for it. Without a manager the input switch stands and the pause is
    // dropped.
    if (GameManager* gm = LiveGameManager()) gm->StartCoroutine(BriefPauseRoutine::Create());
}

// ---- 19 ----

CES2ControllerFeedbackEffect::CES2ControllerFeedbackEffect() : curve({Keyframe{0.0f, 1.0f}, Keyframe{1.0f, 1.0f}}) {}

void CES2ControllerFeedbackEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("valueA", valueA);
    r.Field("valueB", valueB);
    r.Field("valueC", valueC);
    r.Field("useCurve", useCurve);
    r.Field("amountA", amountA);
    r.Field("amountB", amountB);
    r.Field("amountC", amountC);
    r.Field("curve", curve);
}

void CES2ControllerFeedbackEffect::Execute() {
    // The two groups of fields are alternatives: with useCurve the curve and the three amounts are
    // played and valueA to valueC are ignored; otherwise it is the other way round.
    if (InputService* input = GameRoot::Find<InputService>()) {
        if (useCurve) input->PlayAll(curve, amountA, amountB, amountC);
        else input->PlayPresetAll(valueA, valueB, valueC);
    }
    Node->Fire(true);
}

// ---- 79 ----

void CES2LoadFirstLevelEffect::Execute() {
    ZoneManager::LoadFirstLevel();
    // Completes in the same call; nothing here waits for the level to be ready.
    Node->Fire(true);
}

// ---- 89 ----

void CES2SendMessageEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("message", message);
}

void CES2SendMessageEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    // Listed under the same name that Reflect gives the field.
    CES2CollectObject(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2SendMessageEffect::Execute() {
    if (!target) return;
    // The engine delivers only to methods registered in a Reflect; others log its no-receiver error.
    target->SendMessage(message);
    Node->Fire(true);
}

// ---- 96 ----

void CES2CharacterSwitchLockEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("locked", locked);
}

void CES2CharacterSwitchLockEffect::Execute() {
    if (Singleton<GameManager>::get_HasInstance()) {
        Singleton<GameManager>::get_Instance()->set_SwitchingBlocked(locked);
        // Raised after the lock is stored, so a listener that asks the manager reads the new
        // state.
        EventManager::Raise(GameEventId::CompanionControlChanged, gameObject());
    }
    Node->Fire(true);
}

// ---- 99 ----

void CES2RendererEnableEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("enabled", enabled);
}

void CES2RendererEnableEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

// The target may be any component, since the renderer is looked up on its object: a Transform
// reference works as well as a reference to the renderer itself.
void CES2RendererEnableEffect::Execute() {
    if (!target) return;
    // An object without a renderer: nothing to switch, the graph goes on.
    if (Ref<Renderer> renderer = target->gameObject()->GetComponent<Renderer>()) renderer->set_enabled(enabled);
    Node->Fire(true);
}

// ---- 112 ----

void CES2UnlockAchievementEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("achievementId", achievementId);
}

void CES2UnlockAchievementEffect::Execute() {
    // Both the services object and its achievements part can be null; either case skips the unlock
    // and falls through to Fire.
    if (PlatformServicesManager* services = GameRoot::Find<PlatformServicesManager>())
        if (AchievementsBase* achievements = services->get_Achievements()) achievements->Unlock(achievementId);
    Node->Fire(true);
}

// ---- 119 ----

void CES2EnableRootComponentEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("enabled", enabled);
}

void CES2EnableRootComponentEffect::Execute() {
    // Looked up on each run and not cached, so an interface that appears after Init is still
    // found.
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->EnableInterface(enabled);
    Node->Fire(true);
}

// ---- 124 ----

void CES2CommitVariableEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("variableName", variableName);
}

void CES2CommitVariableEffect::Execute() {
    // Without a manager or a running system the commit is dropped silently; a missing store is
    // logged with the variable's name. Both cases still reach Fire.
    if (LiveGameManager() && SystemRuns(Node)) {
        if (GameStateVariables* variables = GameRoot::Find<GameStateVariables>()) variables->CommitValue(variableName);
        else Debug::Log("Commit of game variable '" + variableName + "': no variable store");
    }
    Node->Fire(true);
}

// ---- 130 ----

void CES2DispatchGameEventEffect::Execute() {
    GameEventArgs args;
    // The arguments live on this stack frame and are passed by address, so a receiver must not
    // keep the pointer after this method returns.
    EventManager::Raise(GameEventId::ScriptedNotice, gameObject(), &args);
    Node->Fire(true);
}

// ---- 18 ----

void CES2EnableBehaviourEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("behaviourTypeName", behaviourTypeName);
    r.Field("enabled", enabled);
}

void CES2EnableBehaviourEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2EnableBehaviourEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // A character id on the node takes precedence over the authored target; 0 means that no
    // character is set. If the lookup fails, resolvedTarget_ keeps its previous value, which is
    // null on a first Init.
    if (node->CharacterId != 0) {
        if (Ref<GameObject> c = CharacterLookup::GetCharacter(node->CharacterId)) resolvedTarget_ = c->transform();
    } else {
        resolvedTarget_ = target;
    }
}

void CES2EnableBehaviourEffect::Execute() {
    if (!resolvedTarget_) return;
    for (const Ref<Behaviour>& c : resolvedTarget_->gameObject()->GetComponents<Behaviour>()) {
        // GetComponents can hand back empty references, so each is tested before its type is read.
        // The name has to match in full.
        if (!c || c->GetType().name != behaviourTypeName) continue;
        c->set_enabled(enabled);
        // Fires inside the loop, so completion depends on a match, and the return limits the
        // switch to one behaviour: with two of the same class on the object, the second keeps its
        // state.
        Node->Fire(true);
        return;
    }
}

// ---- 40 ----

void CES2GameVariableEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("variableName", variableName);
    r.Field("valueKind", valueKind);
    r.Field("add", add);
    r.Field("intValue", intValue);
    r.Field("floatValue", floatValue);
    r.Field("textValue", textValue);
}

void CES2GameVariableEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // Keeps the authored number apart from the live field, which an input can overwrite. OnValue
    // hands both to ApplyValue, this one as the base. Only the base for the chosen kind is filled.
    if (valueKind == kFloat) floatBase_ = floatValue;
    if (valueKind == kInteger) intBase_ = intValue;
    // A missing store is logged but is not final: Execute looks again.
    variables_ = GameRoot::Find<GameStateVariables>();
    if (!variables_) Debug::Log("Game variable effect " + node->DescribeForErrors() + ": no variable store");
}

void CES2GameVariableEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kValueInput, CES2CallbackHandler::Bind(this, &CES2GameVariableEffect::OnValue)});
}

// One input serves both number kinds, and valueKind picks the field it writes. For text the
// incoming number is ignored.
void CES2GameVariableEffect::OnValue(float value, CES2ValueOperation operation) {
    if (valueKind == kFloat) Node->ApplyValue(floatValue, operation, floatBase_, value);
    else if (valueKind == kInteger) Node->ApplyValue(intValue, operation, intBase_, value);
}

void CES2GameVariableEffect::Execute() {
    if (LiveGameManager() && SystemRuns(Node)) {
        if (!variables_) variables_ = GameRoot::Find<GameStateVariables>();
        // Has to come before the writes below: it lets the bound input change intValue or
        // floatValue through OnValue.
        Node->DispatchValues();
        // Still no store: nothing to write, the graph goes on.
        if (variables_) {
            // The add flag chooses between change and replacement: with intValue 5, AddInt raises
            // the variable by 5, while SetInt makes it 5. A valueKind outside the three constants
            // writes nothing, and the node still fires.
            if (valueKind == kInteger) {
                if (add) variables_->AddInt(variableName, intValue);
                else variables_->SetInt(variableName, intValue, false);
            } else if (valueKind == kFloat) {
                // SetFloat takes its flag before the number, the reverse of SetInt. Swapped
                // arguments could convert between bool and float without an error.
                if (add) variables_->AddFloat(variableName, floatValue);
                else variables_->SetFloat(variableName, false, floatValue);
            } else if (valueKind == kText) {
                // Text is replaced whatever the add flag says.
                variables_->SetFromText(variableName, textValue, false);
            }
        }
    }
    Node->Fire(true);
}

// ---- 50 ----

namespace {
// A function-local static exists from its first use, so the count does not depend on the order in
// which static initialisers run.
int& SpawnCounter() {
    static int count = 0;
    return count;
}
// Each run of the player counts its spawns from 0.
const bool spawnCountReset = [] {
    // The bool matters only for its initialiser, which installs this hook during static
    // initialisation, without any call from game code.
    Runtime::AddStaticHook(FramePhase::Reset, [] { SpawnCounter() = 0; });
    return true;
}();
}  // namespace

int CES2SpawnPrefabInBoxEffect::get_SpawnCount() { return SpawnCounter(); }
void CES2SpawnPrefabInBoxEffect::ResetSpawnCount() { SpawnCounter() = 0; }

void CES2SpawnPrefabInBoxEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("prefab", prefab);
    r.Field("spawnPoint", spawnPoint);
    r.Field("objectName", objectName);
    r.Field("position", position);
    r.Field("eulerAngles", eulerAngles);
    r.Field("parent", parent);
    r.Field("box", box);
}

void CES2SpawnPrefabInBoxEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "spawnPoint", spawnPoint);
}

void CES2SpawnPrefabInBoxEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // The order is fixed by the handlers in the class: slots 0 to 2 are the bases of position x,
    // y, z and slots 3 to 5 those of eulerAngles x, y, z. Reordering one side alone would pair
    // inputs with the wrong base.
    const float bases[6] = {position.x, position.y, position.z, eulerAngles.x, eulerAngles.y, eulerAngles.z};
    std::copy(std::begin(bases), std::end(bases), bases_);
}

void CES2SpawnPrefabInBoxEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({"PositionX", CES2CallbackHandler::Bind(this, &CES2SpawnPrefabInBoxEffect::OnPositionX)});
    callbacks.push_back({"PositionY", CES2CallbackHandler::Bind(this, &CES2SpawnPrefabInBoxEffect::OnPositionY)});
    callbacks.push_back({"PositionZ", CES2CallbackHandler::Bind(this, &CES2SpawnPrefabInBoxEffect::OnPositionZ)});
    callbacks.push_back({"AngleX", CES2CallbackHandler::Bind(this, &CES2SpawnPrefabInBoxEffect::OnAngleX)});
    callbacks.push_back({"AngleY", CES2CallbackHandler::Bind(this, &CES2SpawnPrefabInBoxEffect::OnAngleY)});
    callbacks.push_back({"AngleZ", CES2CallbackHandler::Bind(this, &CES2SpawnPrefabInBoxEffect::OnAngleZ)});
}

void CES2SpawnPrefabInBoxEffect::Execute() {
    // Returns without firing, so nothing after this node runs when there is no manager or no
    // prefab.
    if (!Singleton<GameManager>::get_HasInstance() || !prefab) return;
    Node->DispatchValues();
    // A spawnPoint replaces both position and, further down, eulerAngles; inputs bound to those
    // fields have no effect on the spawn while it is set.
    const Vector3 point = spawnPoint ? spawnPoint->position() : position;
    if (box) {
        const Ref<Transform> t = box->transform();
        const Vector3 centre = t->position() + box->center();
        // The test is aligned to the world axes, so the box's rotation plays no part. Along x,
        // with a centre at 10, a size of 4 and a scale of 2, half is 4 and points from 6 to 14
        // pass, both borders included.
        const Vector3 half = Vector3::Scale(box->size(), t->lossyScale()) * 0.5f;
        const bool inside = centre.x - half.x <= point.x && point.x <= centre.x + half.x &&
                            centre.y - half.y <= point.y && point.y <= centre.y + half.y &&
                            centre.z - half.z <= point.z && point.z <= centre.z + half.z;
        // A point outside completes the node without spawning and without using up a number.
        if (!inside) {
            Node->Fire(true);
            return;
        }
    }
    const Quaternion rotation = spawnPoint ? spawnPoint->rotation() : Quaternion::Euler(eulerAngles);
    // This lookup takes another route than the singleton check at the top, so the pointer is
    // tested again before use.
    GameManager* manager = LiveGameManager();
    if (manager == nullptr) SetupFault::Report(*this, "no game manager to spawn with");
    const Ref<GameObject> spawned =
        manager ? manager->SpawnPrefabUnder(prefab, false, Ref<GameObject>(), point, rotation).As<GameObject>() : Ref<GameObject>();
    // The number is taken before the increment, and also when the spawn yielded nothing, so
    // numbers can have gaps.
    const int n = SpawnCounter()++;
    // A spawn that yields nothing still completes: the graph goes on without it.
    if (spawned) {
        // With the counter at 3 and objectName "Crate" the object becomes "Crate3"; an empty
        // objectName uses the prefab's name instead.
        spawned->set_name((objectName.empty() ? prefab->name() : objectName) + std::to_string(n));
        if (parent) spawned->transform()->set_parent(parent);
    }
    Node->Fire(true);
}

// ---- 81 ----

void CES2SystemTimerEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("timerName", timerName);
    r.Field("duration", duration);
}

void CES2SystemTimerEffect::Execute() {
    // Only starts the timer, which the system holds under timerName. The node stays open until
    // OnUpdate sees the time elapsed or Abort is called.
    if (const Ref<CauseAndEffectSystem> system = Node->GetSystem()) system->StartNamedTimer(timerName);
}

void CES2SystemTimerEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    const Ref<CauseAndEffectSystem> system = Node ? Node->GetSystem() : Ref<CauseAndEffectSystem>();
    // A duration of 0 or less never counts as elapsed here, which leaves Abort as the way to
    // complete the node.
    if (!system || duration <= 0.0f || !system->NamedTimerElapsed(timerName, duration)) return;
    // Stopped before firing, so the next update does not find it elapsed and fire again, and a
    // follow-up node that restarts the same name is not cut off.
    system->StopNamedTimer(timerName);
    Node->Fire(true);
}

// Completes the node even when there is no system whose timer could be stopped.
void CES2SystemTimerEffect::Abort() {
    if (const Ref<CauseAndEffectSystem> system = Node->GetSystem()) system->StopNamedTimer(timerName);
    Node->Fire(true);
}

// ---- 111 ----

void CES2ShowMenuWidgetEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    // Registered by name so that the engine can deliver it as a message; the tween's delegate
    // binds the member pointer directly.
    r.Method("OnTweenFinished", &CES2ShowMenuWidgetEffect::OnTweenFinished);
}

void CES2ShowMenuWidgetEffect::Execute() {
    // Without the interface or a widget the node stays unfired: only the tween completes it.
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    const Ref<GameObject> widget = ui ? ui->ShowMenuWidget() : Ref<GameObject>();
    if (!widget) return;
    if (Ref<kits::widgets::UITweener> tween = widget->GetComponentInChildren<kits::widgets::UITweener>(true)) {
        // A widget without a tweener never gets this callback, so the node stays open in that case
        // too.
        tween->SetOnFinished(kits::widgets::EventDelegate(this, &CES2ShowMenuWidgetEffect::OnTweenFinished));
        tween->ignoreTimeScale = false;
    }
}

void CES2ShowMenuWidgetEffect::OnTweenFinished() {
    // Called by the tween and not by the graph, so Node is tested first.
    if (Node) Node->Fire(true);
}

// ---- 113 ----

void CES2UnlockInsightEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("insightId", insightId);
    r.Field("showPrompt", showPrompt);
}

// UnlockInsight is the left operand of the && with showPrompt, so the unlock happens even with the
// prompt turned off. Swapping the operands would skip it.
void CES2UnlockInsightEffect::Execute() {
    if (insightId.empty()) {
        Debug::Log("Insight effect " + Node->DescribeForErrors() + ": no insight id");
    } else if (const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered()) {
        // Without a save game manager nothing is unlocked; the graph goes on.
        if (saves->UnlockInsight(insightId, false, false) && showPrompt) {
            if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->ShowPrompt(insightId, Ref<Object>());
            // Outside the interface test, so the sound plays even when there is no interface to
            // show the prompt.
            kits::audio::AudioController::PlayById(kUnlockSound);
        }
    }
    Node->Fire(true);
}

}  // namespace game

namespace game {
namespace {
// Evaluated during static initialisation for its side effect. A new effect class in this file has
// to be added to the list to be registered with the others.
const bool registered =
    CES2RegisterClasses<CES2SetInputEnabledEffect, CES2ControllerFeedbackEffect, CES2LoadFirstLevelEffect, CES2SendMessageEffect,
                        CES2CharacterSwitchLockEffect, CES2RendererEnableEffect, CES2UnlockAchievementEffect,
                        CES2EnableRootComponentEffect, CES2CommitVariableEffect, CES2DispatchGameEventEffect,
                        CES2EnableBehaviourEffect, CES2GameVariableEffect, CES2SpawnPrefabInBoxEffect, CES2SystemTimerEffect,
                        CES2ShowMenuWidgetEffect, CES2UnlockInsightEffect>(CES2Family::Effect);
}  // namespace
}  // namespace game
