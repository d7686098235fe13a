/*
 * Flags, notifies or steers the AIs and characters that pass through a volume, and stops
 * cause-and-effect systems. The simpler volumes look up a component on the base's other object and
 * do nothing when it is missing. The group volume works from occupant lists instead: trigger
 * messages fill them, FixedUpdate judges what the last step left and marks the list for refilling,
 * and Update ends the hold once the whole group is empty. That order matters, since linked volumes
 * read each other's lists.
 */
#include "game/triggers/FlagControlTriggers.h"

#include "engine/object/Reflection.h"
#include "game/ai/BaseAI.h"
#include "game/ai/HumanoidNpcAIBase.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/ai/companion/FoxCompanionAI.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"

namespace game {

namespace {

template <class T>
Ref<T> OtherComponent(const Ref<Transform>& other) {
    // No object and no such component both give an empty reference, so callers need a single test.
    return other ? other->GetComponent<T>() : Ref<T>();
}

void SetBoxDefaults(TriggerBase& volume, const Color& color) {
    volume.shape = TriggerBase::kBox;
    volume.gizmoColor = color;
}

}  // namespace

// ---- flag volumes ------------------------------------------------------------------------

void InteractionAITrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    // Set after the base's defaults, so that the box shape and this colour are the ones that
    // remain.
    SetBoxDefaults(*this, Color(0.9f, 0.5f, 0.1f, 0.6f));
}

void InteractionAITrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    // Raised again on every stay message, so a flag cleared elsewhere returns while the AI is
    // still inside. If two such volumes overlap, leaving one lowers it only until the other's next
    // message.
    if (const Ref<HumanoidNpcAIBase> ai = OtherComponent<HumanoidNpcAIBase>(other)) ai->SetTriggered(true);
}

void InteractionAITrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    if (const Ref<HumanoidNpcAIBase> ai = OtherComponent<HumanoidNpcAIBase>(other)) ai->SetTriggered(false);
}

void CharacterFlagTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    SetBoxDefaults(*this, Color(0.5f, 0.25f, 0.55f, 0.4f));
}

void CharacterFlagTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    if (const Ref<CharacterAnimBase> c = OtherComponent<CharacterAnimBase>(other)) c->set_SuppressFlag(true);
}

void CharacterFlagTrigger::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    if (const Ref<CharacterAnimBase> c = OtherComponent<CharacterAnimBase>(other)) c->set_SuppressFlag(false);
}

void StayOnlyTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("stayValue", stayValue);
}

void StayOnlyTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    SetBoxDefaults(*this, Color(0.45f, 0.3f, 0.15f, 0.4f));
}

void StayOnlyTrigger::OnAcceptedStay(const Ref<Collider>& /*collider*/) {
    const Ref<StayOnlyTrigger> alive(this);
    // The AI receives a handle to this volume, through which it can read stayValue.
    if (const Ref<BaseAI> ai = OtherComponent<BaseAI>(other)) ai->OnVolumeStay(alive);
}

// ---- control volumes ---------------------------------------------------------------------

void CauseAndEffectSystemEnterTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    SetBoxDefaults(*this, Color(0.5f, 0.0f, 0.1f, 0.6f));
}

void CauseAndEffectSystemEnterTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    if (!other) return;
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    // The fox is resumed only when the entering object is the girl's own and carries her animation
    // controller. The systems below are stopped for any accepted object.
    if (girl && other->gameObject() == girl && other->GetComponent<GirlAnimController>())
        if (const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox))
            if (const Ref<FoxCompanionAI> ai = fox->GetComponent<FoxCompanionAI>()) ai->ResumeDefaultState();
    // A system stopped may switch others off: every one is visited from a snapshot.
    for (const Ref<CauseAndEffectSystem>& system : Object::FindObjectsOfType<CauseAndEffectSystem>())
        if (system) system->SetRunning(false);
}

void OccupancyGroupTrigger::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("forcedState", forcedState);
}

void OccupancyGroupTrigger::ResetDefaults() {
    TriggerBase::ResetDefaults();
    SetBoxDefaults(*this, Color(0.9f, 0.7f, 0.4f, 0.4f));
    // Without tracking, FixedUpdate returns at once and the companions would not be released by
    // it.
    trackOccupants = true;
}

namespace {

// The AIs of the girl (5) and the fox (6), either none when missing.
std::array<Ref<BaseAI>, 2> CompanionPair() {
    return {CharacterLookup::GetCharacterComponent<BaseAI>(CharacterId::Girl), CharacterLookup::GetCharacterComponent<BaseAI>(CharacterId::Fox)};
}

}  // namespace

void OccupancyGroupTrigger::RefillOnFirstMessage() {
    // Only the first message after a fixed step clears the list. With girl and fox both inside,
    // her message empties it and his, coming second, leaves her entry in place.
    if (!refillPending_) return;
    refillPending_ = false;
    occupants.clear();
}

void OccupancyGroupTrigger::OnTriggerStay(Ref<Collider> collider) {
    RefillOnFirstMessage();
    TriggerBase::OnTriggerStay(collider);
}

void OccupancyGroupTrigger::OnTriggerEnter(Ref<Collider> collider) {
    // Clearing has to come before the base call; afterwards it would wipe the occupant just
    // recorded.
    RefillOnFirstMessage();
    TriggerBase::OnTriggerEnter(collider);
}

void OccupancyGroupTrigger::OnAcceptedEnter(const Ref<Collider>& /*collider*/) {
    // Arms Update, which stays idle until something has entered.
    groupEntered = true;
    for (const Ref<BaseAI>& ai : CompanionPair())
        if (ai) ai->ForceState(forcedState);
}

void OccupancyGroupTrigger::FixedUpdate() {
    if (!Singleton<GameManager>::get_HasInstance() || !trackOccupants) return;
    // No message since the last step: nobody stays.
    if (refillPending_) occupants.clear();
    const Ref<CompanionAI> girl = CharacterLookup::GetCharacterComponent<CompanionAI>(CharacterId::Girl);
    const Ref<CompanionAI> fox = CharacterLookup::GetCharacterComponent<CompanionAI>(CharacterId::Fox);
    const bool girlHere = girl && Contains(girl->gameObject());
    const bool girlInGroup = girl && ContainsWithLinked(girl->gameObject());
    const bool foxHere = fox && Contains(fox->gameObject());
    const bool foxInGroup = fox && ContainsWithLinked(fox->gameObject());
    // With the girl here and the fox in a linked volume both conditions fail and the hold
    // continues. It ends if the fox joins her here or is in no volume of the group; a missing fox
    // counts as outside.
    if ((foxHere && !girlInGroup) || (girlHere && (foxHere || !foxInGroup))) {
        const Ref<OccupancyGroupTrigger> alive(this);
        if (girl) girl->ResumeDefaultState();
        if (fox) fox->ResumeDefaultState();
        // Resuming an AI runs other code, so the volume's handle is tested before its member is
        // written.
        if (!alive) return;
    }
    // The step's messages refill the list for the next step.
    refillPending_ = true;
}

void OccupancyGroupTrigger::Update() {
    if (!Singleton<GameManager>::get_HasInstance() || !groupEntered) return;
    // Linked volumes count too: the hold lasts while anyone is in any of them.
    if (GetOccupantCountWithLinked() != 0) return;
    for (const Ref<BaseAI>& ai : CompanionPair())
        if (ai && ai->IsWaiting()) ai->ResumeDefaultState();
    // Lowered even if neither AI was waiting, so each entry leads to one release at most until the
    // next entry.
    groupEntered = false;
}

}  // namespace game
