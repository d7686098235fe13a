/*
 * Drives a spirit through a cycle of flags: hidden, fading in, waiting to dissolve, dissolving,
 * solid, fading out. The per-frame update looks for an anchor in reach and starts fades; the
 * fader's end event then either hides the spirit or queues the dissolve, and a later frame's
 * dissolve step switches the solid object on. The flags visible, dissolvePending and dissolved
 * carry this state between frames and callbacks. Base class calls, fades and event listeners can
 * destroy the spirit, so many methods hold a reference to themselves and test it before touching
 * members again.
 */
#include "game/level/spirits/SpiritObject.h"

#include <fmt/format.h>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/ConsoleVariable.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "game/state/ZoneActivity.h"
#include "game/triggers/TriggerBase.h"

namespace game {

SpiritObject::SpiritObject() = default;
SpiritObject::~SpiritObject() = default;

void SpiritObject::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("SeeksAnchors", SeeksAnchors);
    r.Field("anchorCharacters", anchorCharacters);
    r.Field("AttachRadius", AttachRadius);
    r.Field("releaseMargin", releaseMargin);
    r.Field("positionOffset", positionOffset);
    r.Field("visual", visualObject);
    r.Field("dissolveRenderer", dissolveRenderer);
    r.Field("dissolveRenderers", dissolveRenderers);
    r.Field("solidObject", solidObject);
    r.Field("blockingVolume", blockingVolume);
    r.Field("positionSource", positionSource);
    r.Field("IsFree", IsFree);
    r.Field("clearForceFreeOnHide", clearForceFreeOnHide);
    r.Field("mover", mover);
    r.Field("moveTarget", moveTarget);
    r.Field("moveSpeed", moveSpeed);
    r.Field("arriveDistance", arriveDistance);
    r.Field("callPoints", callPoints);
    r.Field("callPointRadius", callPointRadius);
    r.Field("debugObjects", debugObjects);
    r.Field("anchors", anchors);
}

// The console switch is created once, even if this runs again. The cleared firstAttach state makes
// the next Attach delay its event.
void SpiritObject::Awake() {
    BasicAnimation::Awake();
    if (!debugSwitch) debugSwitch = std::make_unique<ConsoleVariable>(kDebugSwitchName, 0);
    dissolveTimer.Stop();
    firstAttach = true;
}

void SpiritObject::Start() {
    const Ref<SpiritObject> alive(this);
    BasicAnimation::Start();
    if (alive) Setup();
}

void SpiritObject::OnEnable() {
    const Ref<SpiritObject> alive(this);
    BasicAnimation::OnEnable();
    if (!alive) return;
    Setup();
    // An anchor already in strict reach attaches here, whatever Setup found for visible, without
    // waiting for the first Update.
    if (alive && FindAnchor(true)) Attach();
}

void SpiritObject::OnDisable() { BasicAnimation::OnDisable(); }

void SpiritObject::OnDestroy() {
    // The faders may outlive the spirit: they must not call a destroyed one.
    RemoveVisualFadeHandler();
    if (moverFader) moverFader->Ended -= TimedAlphaMorpherHandler::Bind(this, &SpiritObject::OnMoverFade);
    BasicAnimation::OnDestroy();
}

void SpiritObject::AddVisualFadeHandler() {
    if (visualFader) visualFader->Ended += TimedAlphaMorpherHandler::Bind(this, &SpiritObject::OnVisualFade);
}

void SpiritObject::RemoveVisualFadeHandler() {
    if (visualFader) visualFader->Ended -= TimedAlphaMorpherHandler::Bind(this, &SpiritObject::OnVisualFade);
}

// Runs from Start, OnEnable and ResetToStart, so it must be repeatable: the material list is
// emptied first and each fade handler is removed before it is added.
void SpiritObject::Setup() {
    dissolveMaterials.clear();
    // A spirit without a visual object counts as visible from the start, so it can detach but
    // ShouldAttach stays false until something clears the flag.
    visible = !visualObject || ZoneActivity::IsGameObjectActiveInZone(visualObject);
    RegisterAnchors();
    if (solidObject) solidObject->SetActive(false);
    forceFree_ = false;
    dissolved = false;
    dissolvePending = false;
    if (visualObject) {
        // The handler has to leave the old fader before visualFader is replaced; a repeated Setup
        // would otherwise subscribe twice and handle one fade end two times.
        RemoveVisualFadeHandler();
        visualFader = visualObject->GetComponent<TimedAlphaMorpher>();
        std::vector<Ref<GameObject>> sources;
        sources.push_back(dissolveRenderer);
        sources.insert(sources.end(), dissolveRenderers.begin(), dissolveRenderers.end());
        for (const Ref<GameObject>& source : sources) {
            if (!source) continue;
            const Ref<Renderer> renderer = source->GetComponent<Renderer>();
            if (!renderer) continue;
            const Ref<Material> material = renderer->material();
            if (!material) continue;
            material->SetFloat(kDissolveParameter, 0.0f);
            dissolveMaterials.push_back(material);
        }
        AddVisualFadeHandler();
    }
    if (mover) {
        if (moverFader) moverFader->Ended -= TimedAlphaMorpherHandler::Bind(this, &SpiritObject::OnMoverFade);
        moverFader = mover->GetComponent<TimedAlphaMorpher>();
        if (moverFader) moverFader->Ended += TimedAlphaMorpherHandler::Bind(this, &SpiritObject::OnMoverFade);
    }
}

// Retried by every state step until the character pair exists. Once the list has entries, even
// empty ones, it is not built again until ResetToStart clears it. The girl's anchor goes in first,
// so FindAnchor prefers it when both are in reach.
void SpiritObject::RegisterAnchors() {
    if (!SeeksAnchors || !anchors.empty() || !CharacterLookup::CheckCharacterPair()) return;
    const auto anchorOf = [](int id) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        return character ? character->GetComponentInChildren<SpiritAnchor>() : Ref<SpiritAnchor>();
    };
    // A character without an anchor leaves an empty entry, which every scan skips.
    if (anchorCharacters == kAnchorGirl || anchorCharacters == kAnchorBoth) anchors.push_back(anchorOf(CharacterId::Girl));
    if (anchorCharacters == kAnchorFox || anchorCharacters == kAnchorBoth) anchors.push_back(anchorOf(CharacterId::Fox));
}

void SpiritObject::Update() {
    const Ref<SpiritObject> alive(this);
    UpdateStateInfo();
    if (alive) OnUpdate();
}

void SpiritObject::UpdateStateInfo() {
    const Ref<SpiritObject> alive(this);
    // Calls the base update directly; the spirit's own Update calls this method, so going through
    // it would recurse.
    BasicAnimation::Update();
    if (!alive) return;
    // Counts down the first Attached event. Attach sets 2; the next two steps lower it to 1 and 0,
    // and the third raises the event. The idle value -1 matches neither branch.
    if (attachEventDelay > 0) {
        --attachEventDelay;
    } else if (attachEventDelay == 0) {
        // Set to idle before raising, so that a listener that attaches again or destroys the
        // spirit meets no half-finished countdown.
        attachEventDelay = -1;
        RaiseSpiritEvent(SpiritEventKind::Attached);
        if (!alive) return;
    }
    RegisterAnchors();
    DebugObjectsStep();
    FrameHookA();
    if (alive) FrameHookB();
}

// A switch value of 0 or less hides the markers, 1 or more shows them. SetActive is called only
// when a marker's state differs from the wanted one.
void SpiritObject::DebugObjectsStep() {
    if (!debugSwitch) return;
    const int value = debugSwitch->get_IntValue();
    for (const Ref<GameObject>& marker : debugObjects) {
        if (!marker) continue;
        const bool shown = ZoneActivity::IsGameObjectActiveInZone(marker);
        if (shown && value < 1) marker->SetActive(false);
        else if (!shown && value > 0) marker->SetActive(true);
    }
}

void SpiritObject::OnUpdate() {
    const Ref<SpiritObject> alive(this);
    UpdateAnimation();
    if (!alive) return;
    UpdateFlight();
    if (!alive) return;
    PushLocomotion();
    if (!alive) return;
    ClearPendingMove();
    if (SeeksAnchors && !anchors.empty()) {
        // At most one transition happens per frame. Both tests call FindAnchor, which also updates
        // currentAnchor and the anchors' occupants, so they are not pure queries.
        if (ShouldAttach()) Attach();
        else if (ShouldDetach()) Detach();
        if (!alive) return;
    }
    UpdateFade();
    if (alive) UpdateRelease();
}

// Without a listener no arguments are built. They live on the stack, so a listener must not keep
// the pointer after it returns.
void SpiritObject::RaiseSpiritEvent(int code, const Ref<GameObject>& object) {
    if (!SpiritEvent.IsSet()) return;
    SpiritEventArgs args(code, object);
    SpiritEvent(this, &args);
}

Vector3 SpiritObject::get_Position() const {
    const Ref<Transform> source = positionSource ? positionSource->transform() : transform();
    // The offset is added along the world axes; rotating the source does not turn it.
    return source->position() + positionOffset;
}

bool SpiritObject::IsBlocked() const {
    if (!blockingVolume) return false;
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        // Either test is enough: the volume holds the character object itself, or its position
        // lies inside. A missing character is skipped.
        if (character && (blockingVolume->Contains(character) || blockingVolume->ContainsPoint(character->transform()->position()))) return true;
    }
    return false;
}

// Stops at the first anchor in reach, in list order and not by distance. Anchors passed over on
// the way lose this spirit as an occupant. A busy owner still gives true and becomes
// currentAnchor, but the spirit is then not recorded on the anchor.
bool SpiritObject::FindAnchor(bool strict) {
    // The margin keeps a character at the edge from toggling the spirit. With both radii 3 and
    // margin 0.4, it attaches below a planar distance of 6 and lets go at 6.4 or more.
    const float reach = strict ? AttachRadius : AttachRadius + releaseMargin;
    const Ref<SpiritObject> self(this);
    const Vector3 position = get_Position();
    for (size_t i = 0; i < anchors.size(); ++i) {
        const Ref<SpiritAnchor> anchor = anchors[i];
        if (!anchor) continue;
        const float r = reach + anchor->radius;
        if (SpiritAnchorMath::PlanarSqr(anchor->GetAttachPoint(), position) < r * r) {
            currentAnchor = anchor;
            if (!anchor->GetOwnerState()) {
                anchor->set_AttachedSpirit(self);
                anchor->AddOccupant(self);
            }
            return true;
        }
        anchor->RemoveOccupant(self);
    }
    return false;
}

// The cheap state test comes first, so anchors are scanned only for a spirit that is hidden or
// fading out. One that is fading out can thus turn round before it is gone.
bool SpiritObject::ShouldAttach() { return ((visualFader && visualFader->IsFadingOut()) || !visible) && FindAnchor(true); }

// ForceAttach gets here without a search, so currentAnchor may be empty. The solid object is
// switched off and returns only through UpdateFade.
void SpiritObject::Attach() {
    const Ref<SpiritObject> alive(this);
    if (visualFader) visualFader->FadeIn();
    if (!alive) return;
    if (visualObject) visualObject->SetActive(true);
    if (solidObject) solidObject->SetActive(false);
    if (currentAnchor) currentAnchor->PlayAttachEffect();
    if (firstAttach) {
        attachEventDelay = kFirstAttachDelay;
        firstAttach = false;
    } else {
        RaiseSpiritEvent(SpiritEventKind::Attached);
        if (!alive) return;
    }
    // Set after the listeners have run; a handler of a direct Attached event still reads the
    // earlier value.
    visible = true;
}

// The scan runs before the fading test, so occupants stay current during a fade-out, while the
// last test keeps Detach from restarting that fade each frame.
bool SpiritObject::ShouldDetach() { return visible && !FindAnchor(false) && !(visualFader && visualFader->IsFadingOut()); }

// With a fader, visible stays true until the fade ends and OnVisualFade calls Hide. With only a
// visual object, Hide follows at once.
void SpiritObject::Detach() {
    dissolveTimer.Stop();
    if (visualFader) {
        visualFader->FadeOut();
        RaiseSpiritEvent(SpiritEventKind::FadeOutStarted);
    } else if (visualObject) {
        Hide();
    }
}

// Puts the dissolve flags and materials back to their starting values so that the next attach can
// materialise again. With clearForceFreeOnHide set, a spirit that is not free by itself must be
// forced free anew.
void SpiritObject::Hide() {
    const Ref<SpiritObject> alive(this);
    EventManager::Raise(GameEventId::TriggerSender, gameObject(), EventManager::get_EmptyArgs());
    if (!alive) return;
    if (visualObject) visualObject->SetActive(false);
    if (solidObject) solidObject->SetActive(false);
    if (clearForceFreeOnHide) forceFree_ = false;
    dissolved = false;
    dissolvePending = false;
    for (const Ref<Material>& m : dissolveMaterials)
        if (m) m->SetFloat(kDissolveParameter, 0.0f);
    RaiseSpiritEvent(SpiritEventKind::Hidden);
    if (alive) visible = false;
}

// On a first attach, ForcedAttach reaches listeners before Attached, which is still counting down.
void SpiritObject::ForceAttach() {
    const Ref<SpiritObject> alive(this);
    Attach();
    if (alive) RaiseSpiritEvent(SpiritEventKind::ForcedAttach);
}

void SpiritObject::ForceDetach() {
    const Ref<SpiritObject> alive(this);
    Detach();
    if (alive) RaiseSpiritEvent(SpiritEventKind::ForcedDetach);
}

void SpiritObject::ResetToStart() {
    currentAnchor = Ref<SpiritAnchor>();
    // RegisterAnchors returns early on a filled list, so it must be emptied before Setup.
    anchors.clear();
    Setup();
}

// Raises no event and leaves the objects' active state alone. If the spirit seeks anchors, the
// next update may attach it again.
void SpiritObject::Deactivate() {
    visible = false;
    if (visualFader) visualFader->StopTimer();
}

void SpiritObject::ApplyVisibility() {
    if (!visible || !mover || !moveTarget) return;
    mover->SetActive(true);
    // A mover that arrived earlier was faded out, so its opacity is restored before it travels
    // again.
    if (moverFader) moverFader->Apply(1.0f);
    moverTravelling = true;
}

void SpiritObject::StartDissolve() {
    dissolveTimer.Start();
    dissolved = false;
    dissolvePending = false;
    RaiseSpiritEvent(SpiritEventKind::MaterializeStarted);
}

void SpiritObject::OnVisualFade(TimedAlphaMorpher*, const TimedAlphaMorpherEventArgs& args) {
    // Interrupted fades are ignored, as are fades that end while the visual is inactive; only a
    // completed one moves the state on.
    if (!args.Completed || !visualObject || !visualObject->activeInHierarchy()) return;
    if (!args.WasFadingIn) {
        Hide();
        return;
    }
    if (!solidObject) RaiseSpiritEvent(SpiritEventKind::MaterializeStarted);
    else if (!IsFree && !forceFree_) dissolvePending = true;
    else if (!IsBlocked()) StartDissolve();
    else dissolvePending = true;
}

void SpiritObject::OnMoverFade(TimedAlphaMorpher*, const TimedAlphaMorpherEventArgs& args) {
    // A fade-out that ran to its end takes the mover away.
    if (!args.WasFadingIn && args.Completed && mover) mover->SetActive(false);
}

void SpiritObject::UpdateFade() {
    // Queues the dissolve for a spirit that is already fully opaque without a completed fade-in.
    // The other conditions keep it from being queued again while it runs, waits or is done.
    if (visualFader && visualFader->get_Alpha() == 1.0f && !dissolveTimer.IsRunning() && !dissolvePending && !dissolved)
        dissolvePending = true;
    // The dissolve runs its time without materials too: else a spirit without dissolve
    // renderers would never show its solid object.
    if (dissolveTimer.IsRunning()) {
        GameManager* manager = GameManager::get_ExistingInstance();
        const float duration = manager != nullptr ? manager->dissolveDuration : 0.25f;
        // With no manager the time is 0.25 seconds, so 0.1 elapsed gives 0.4. A zero duration
        // gives 1 and finishes at once.
        const float ratio = duration > 0.0f ? dissolveTimer.get_Elapsed() / duration : 1.0f;
        const float value = manager != nullptr ? manager->dissolveCurve.Evaluate(ratio) : ratio;
        for (const Ref<Material>& m : dissolveMaterials)
            if (m) m->SetFloat(kDissolveParameter, value);
        if (ratio >= 1.0f) {
            dissolved = true;
            dissolveTimer.Stop();
        }
    }
    if (solidObject && !solidObject->activeSelf()) {
        // A pending dissolve is retried each frame until the spirit is free and no character
        // stands in the volume. On the frame the dissolve ends, the other branch shows the solid
        // object.
        if (dissolvePending && get_IsFree() && !IsBlocked()) StartDissolve();
        else if (dissolved) solidObject->SetActive(true);
    }
}

void SpiritObject::UpdateRelease() {
    // Counts every call, including those where no mover travels.
    ++ReleaseCheckCount;
    if (!moverTravelling || !mover || !moveTarget) return;
    const Ref<Transform> m = mover->transform();
    const Vector3 to = moveTarget->position() - m->position();
    // Arrival is tested before the step, so the mover stops within arriveDistance and is not
    // snapped onto the target.
    if (to.magnitude() < arriveDistance) {
        OnArrived();
        return;
    }
    m->set_position(m->position() + to.normalized() * moveSpeed * Time::deltaTime());
}

void SpiritObject::OnArrived() {
    if (moverFader) moverFader->FadeOut();
    // Travel stops now; the mover object is switched off later, when its fade-out completes.
    moverTravelling = false;
}

void SpiritObject::DrawGizmos() {
    if (!SeeksAnchors) return;
    const Vector3 p = get_Position();
    // The circles leave out the anchor's own radius, which FindAnchor adds: defaults draw 3 and
    // 3.4.
    SpiritAnchorMath::DrawCircle(p, AttachRadius, Color::green);
    SpiritAnchorMath::DrawCircle(p, AttachRadius + releaseMargin, Color::blue);
    for (const Ref<Transform>& call : callPoints)
        if (call) SpiritAnchorMath::DrawCircle(call->position(), callPointRadius, Color::yellow);
}

std::vector<std::string> SpiritObject::GetDebugLines() {
    return {fmt::format("visible {}", visible), fmt::format("free {}", get_IsFree()), fmt::format("dissolve pending {}", dissolvePending),
            fmt::format("dissolved {}", dissolved), fmt::format("alpha {:.2f}", visualFader ? visualFader->get_Alpha() : 0.0f),
            fmt::format("anchor {}", currentAnchor ? currentAnchor->gameObject()->name() : std::string("none"))};
}

}  // namespace game
