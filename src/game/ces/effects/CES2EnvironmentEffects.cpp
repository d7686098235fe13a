/*
 * Carries out scene effects for graph nodes: each class writes to particles, clocks, lights, wind,
 * the time scale, materials or a driven component, then completes its node with Fire(true). The
 * timed classes split a run in two. Execute takes the start values and starts a timer, and
 * OnUpdate turns elapsed time into a curve position, writes the result and completes the node when
 * the duration has passed. OnUpdate therefore relies on what Execute captured. Linked inputs reach
 * the members through the callbacks added in RegisterCallbacks, and DispatchValues is called
 * before the values they feed are used.
 */
#include "game/ces/effects/CES2EnvironmentEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/Singleton.h"
#include "game/core/TimedMorphBase.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/level/wind/WindManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {

// The node has executed and neither completed nor waits out its fire delay.
bool InProgress(const CES2Effect* node) { return node && node->get_Fired() && !node->IsCompletedOrDelaying(); }

// A stopped timer has no progress (its elapsed time would count from the start of the clock).
float RatioOf(const GameTimer& timer, float duration) { return timer.IsStopped() ? 0.0f : timer.Ratio(duration); }

// Elapsed over duration; a run without duration is over at once.
float Normalised(const GameTimer& timer, float duration) { return duration > 0.0f ? timer.get_Elapsed() / duration : 1.0f; }

// A curve without keys counts as not set.
bool IsSet(const AnimationCurve& curve) { return curve.length() > 0; }

// Gives an empty reference when there is no zone manager, so callers need a single test for both a
// missing manager and a missing zone.
Ref<ZoneTrigger> CurrentZone() {
    ZoneManager* zones = GameRoot::Find<ZoneManager>();
    return zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
}

// The game manager's pause, asked without making a manager.
GameManager* PausingGameManager() {
    if (!Singleton<GameManager>::get_HasInstance()) return nullptr;
    GameManager* gm = Singleton<GameManager>::get_Instance().get();
    // The pointer doubles as the answer: non-null means paused, and EndRun uses the same pointer
    // to store the scale that play resumes at.
    return gm && gm->IsPaused() ? gm : nullptr;
}

}  // namespace

// ---- 28 ----

void CES2EmitParticlesEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("particles", particles);
    r.Field("count", count);
}

// The name passed here is the one Reflect gives the same member; keep the two in step when
// renaming.
void CES2EmitParticlesEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "particles", particles);
}

void CES2EmitParticlesEffect::Execute() {
    if (particles) particles->Emit(count);
    Node->Fire(true);
}

// ---- 29 ----

void CES2CurveProgressEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("animation", animation);
    r.Field("duration", duration);
    r.Field("fromCurrent", fromCurrent);
    r.Field("startProgress", startProgress);
    r.Field("endProgress", endProgress);
    r.Field("relativeEnd", relativeEnd);
}

void CES2CurveProgressEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "animation", animation);
}

void CES2CurveProgressEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer = GameTimer();
    // The base has to be taken while duration still holds its authored value, because OnDuration
    // later overwrites duration and passes this base along with each input.
    durationBase = duration;
}

void CES2CurveProgressEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({kCES2DurationInput, CES2CallbackHandler::Bind(this, &CES2CurveProgressEffect::OnDuration)});
    callbacks.push_back({kProgressName, CES2CallbackHandler::Bind(this, &CES2CurveProgressEffect::OnProgress)});
}

// Stopping the timer hands control to the input: OnUpdate then no longer computes ProgressValue
// from elapsed time and uses the value stored here.
void CES2CurveProgressEffect::OnProgress(float v, CES2ValueOperation op) {
    Node->ApplyValueMapped(ProgressValue, op, v);
    timer.Stop();
}

void CES2CurveProgressEffect::Execute() {
    if (!animation) return;
    // Started before the dispatch, so that a progress value arriving in DispatchValues can stop it
    // again. In the other order the timer would run on and overwrite the driven progress.
    timer.Start();
    Node->DispatchValues();
    if (fromCurrent) {
        // Read once per run. OnUpdate writes the animation's progress, so reading it again there
        // would add each step on top of the last.
        startValue = animation->get_Progress();
    } else {
        startValue = startProgress;
        // Puts the animation at its start at once instead of leaving the old progress until the
        // next update.
        animation->set_Progress(startProgress);
    }
}

void CES2CurveProgressEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // The last update lands exactly on the end, not a frame's worth past it.
    const bool ended = timer.HasElapsed(duration);
    if (timer.IsRunning()) ProgressValue = ended ? 1.0f : Normalised(timer, duration);
    // Dispatched after the timer has written ProgressValue, so a linked progress input has the
    // last word in this update.
    Node->DispatchValues();
    // With relativeEnd the end is a distance from the start, otherwise a position. Starting at
    // 0.25 with an end of 0.75, halfway gives 0.25 + 0.75 * 0.5 = 0.625 when relative and 0.25 +
    // 0.5 * 0.5 = 0.5 when not.
    const float span = relativeEnd ? endProgress : endProgress - startValue;
    if (animation) animation->set_Progress(startValue + span * ProgressValue);
    // The running test is repeated because the dispatch above may have stopped the timer, and
    // because a stopped timer can also count as elapsed. Without it the node could fire when no
    // timed run has ended.
    if (ended && timer.IsRunning()) {
        Node->Fire(true);
        timer.Stop();
    }
}

// Leaves the animation at the progress it has reached; it does not jump to the end.
void CES2CurveProgressEffect::Abort() {
    timer.Stop();
    Node->Fire(true);
}

bool CES2CurveProgressEffect::IsRunning() const { return InProgress(Node) && duration > 0.0f; }
float CES2CurveProgressEffect::GetProgress() const { return RatioOf(timer, duration); }

// ---- 35 ----

void CES2SetTimeOfDayEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("stopClock", stopClock);
    r.Field("setHour", setHour);
    r.Field("hour", hour);
}

// Needs a current zone with a clock on it or below it. Without either, the method returns before
// Fire and does not complete the node.
void CES2SetTimeOfDayEffect::Execute() {
    const Ref<ZoneTrigger> zone = CurrentZone();
    if (!zone) return;
    const Ref<TimeOfDayClock> clock = zone->gameObject()->GetComponentInChildren<TimeOfDayClock>();
    if (!clock) return;
    clock->running = !stopClock;
    // The hour is written after the running flag and independently of it, so a clock can be
    // stopped and set in one step.
    if (setHour) clock->SetTime(1, hour);
    Node->Fire(true);
}

// ---- 37 ----

void CES2LightTransitionEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("ambient", ambient);
    r.Field("light", light);
    r.Field("targetColor", targetColor);
    r.Field("targetIntensity", targetIntensity);
    r.Field("colorCurve", colorCurve);
    r.Field("intensityCurve", intensityCurve);
    r.Field("colorDuration", colorDuration);
    r.Field("intensityDuration", intensityDuration);
    // The bases are stored fields here, whereas types 29 and 114 copy theirs from the live values
    // in Init.
    r.Field("colorDurationBase", colorDurationBase);
    r.Field("intensityDurationBase", intensityDurationBase);
}

void CES2LightTransitionEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "light", light);
}

void CES2LightTransitionEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    colorTimer = GameTimer();
    intensityTimer = GameTimer();
}

void CES2LightTransitionEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({kColorDurationInput, CES2CallbackHandler::Bind(this, &CES2LightTransitionEffect::OnColorDuration)});
    callbacks.push_back(
        {kIntensityDurationInput, CES2CallbackHandler::Bind(this, &CES2LightTransitionEffect::OnIntensityDuration)});
    callbacks.push_back({kProgressName, CES2CallbackHandler::Bind(this, &CES2LightTransitionEffect::OnProgress)});
}

// Both parts follow the one progress value, so both timers stop. OnUpdate keeps writing
// regardless, because HasProgressLink alone is enough to enter its two blocks.
void CES2LightTransitionEffect::OnProgress(float v, CES2ValueOperation op) {
    Node->ApplyValueMapped(ProgressValue, op, v);
    colorTimer.Stop();
    intensityTimer.Stop();
}

void CES2LightTransitionEffect::Execute() {
    if (!ambient && !light) return;
    // Both parts count as done until one starts a timer below and clears its flag. A part that
    // never starts thus cannot hold up completion in OnUpdate.
    colorDone = true;
    intensityDone = true;
    // The duration inputs have to arrive before the tests below, which decide between an immediate
    // change and a timed one.
    Node->DispatchValues();
    if (colorDuration <= 0.0f && intensityDuration <= 0.0f) {
        // The ambient light takes precedence: with ambient set, a light that is also assigned is
        // left alone here.
        if (ambient) {
            RenderSettings::set_ambientLight(targetColor);
        } else if (light) {
            light->set_color(targetColor);
            light->set_intensity(targetIntensity);
        }
        Node->Fire(true);
        return;
    }
    // A part without duration keeps what it has; the ambient light has no intensity part.
    if (colorDuration > 0.0f) {
        colorDone = false;
        // The light can be read without a test of its own: when ambient is off, the check at the
        // top has already ensured that it is set.
        startColor = ambient ? RenderSettings::ambientLight() : light->color();
        colorTimer.Start();
    }
    if (!ambient && intensityDuration > 0.0f) {
        intensityDone = false;
        startIntensity = light->intensity();
        intensityTimer.Start();
    }
}

void CES2LightTransitionEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    Node->DispatchValues();
    if (HasProgressLink || colorTimer.IsRunning()) {
        // A linked progress value replaces the curve as well as the timer, so it blends linearly.
        // The curve result is clamped before the blend, so a curve that overshoots to 1.2 still
        // stops at the target colour.
        const float c = HasProgressLink ? ProgressValue : colorCurve.Evaluate(Normalised(colorTimer, colorDuration));
        const Color blended = Color::Lerp(startColor, targetColor, Mathf::Clamp01(c));
        if (ambient) RenderSettings::set_ambientLight(blended);
        else if (light) light->set_color(blended);
        if (colorTimer.HasElapsed(colorDuration)) {
            colorTimer.Stop();
            colorDone = true;
        }
    }
    if (HasProgressLink || intensityTimer.IsRunning()) {
        const float i = HasProgressLink ? ProgressValue : intensityCurve.Evaluate(Normalised(intensityTimer, intensityDuration));
        // From a start intensity of 2 to a target of 6, a curve value of 0.25 gives 3.
        if (light) light->set_intensity(Mathf::Lerp(startIntensity, targetIntensity, Mathf::Clamp01(i)));
        if (intensityTimer.HasElapsed(intensityDuration)) {
            intensityTimer.Stop();
            intensityDone = true;
        }
    }
    // Completion waits for the slower part: with a colour duration of 1 and an intensity duration
    // of 3, the first part's flag is set after one second and the node fires after three.
    if (colorDone && intensityDone) Node->Fire(true);
}

// Colour and intensity stay at whatever blend was last written; neither the start nor the target
// values are applied.
void CES2LightTransitionEffect::Abort() {
    colorTimer.Stop();
    intensityTimer.Stop();
    Node->Fire(true);
}

bool CES2LightTransitionEffect::IsRunning() const {
    return InProgress(Node) && (colorDuration > 0.0f || intensityDuration > 0.0f);
}

float CES2LightTransitionEffect::GetProgress() const {
    // Follows the longer part, since that one decides when the run ends. With durations of 2 and 3
    // the intensity timer is used, and equal durations also use it.
    return colorDuration > intensityDuration ? RatioOf(colorTimer, colorDuration) : RatioOf(intensityTimer, intensityDuration);
}

// ---- 38 ----

void CES2TimeOfDayReactionsEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("reactionsEnabled", reactionsEnabled);
}

void CES2TimeOfDayReactionsEffect::Execute() {
    const Ref<ZoneTrigger> zone = CurrentZone();
    if (!zone) return;
    const Ref<TimeOfDayClock> clock = zone->get_TimeOfDay();
    if (!clock) return;
    // The clock's flag has the opposite sense: enabling the reactions means unfreezing the
    // lighting.
    clock->set_LightingFrozen(!reactionsEnabled);
    Node->Fire(true);
}

// ---- 43 ----

CES2WindEffect::CES2WindEffect() : strengthCurve({Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 0.0f}}) {}

void CES2WindEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("weightCurve", weightCurve);
    r.Field("windCurve", windCurve);
    r.Field("strengthCurve", strengthCurve);
    r.Field("duration", duration);
    r.Field("weightScale", weightScale);
    r.Field("weightScaleBase", weightScaleBase);
}

void CES2WindEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer = GameTimer();
    windManager = Ref<WindManager>();
    // Cleared together with the manager, since it tells OnUpdate which objects to weight and must
    // match the manager found below.
    managerOnParent = false;
    if (!target) {
        DebugLog::Log("Wind effect " + node->DescribeForErrors() + ": no target");
        return;
    }
    windManager = target->GetComponent<WindManager>();
    // The target's own manager wins; only the direct parent is tried after it, not the ancestors
    // further up.
    if (!windManager) {
        if (const Ref<Transform> parent = target->transform()->parent()) {
            windManager = parent->gameObject()->GetComponent<WindManager>();
            managerOnParent = true;
        }
    }
    if (!windManager) SetupFault::Report(*this, "Wind effect " + node->DescribeForErrors() + ": no WindManager on the target or its parent");
}

void CES2WindEffect::RegisterCallbacks() {
    Node->GetCallbacks().push_back({kWeightScaleInput, CES2CallbackHandler::Bind(this, &CES2WindEffect::OnWeightScale)});
}

void CES2WindEffect::OnWeightScale(float v, CES2ValueOperation op) {
    Node->ApplyValue(weightScale, op, weightScaleBase, v);
    // Clamped after the operation, so a sum or product beyond the range is cut as well: a result
    // of 1.5 is kept as 1.
    weightScale = Mathf::Clamp(weightScale, -1.0f, 1.0f);
}

void CES2WindEffect::Execute() {
    // Without a target the wind still blows over the duration; the node completes at its end.
    if (!target) DebugLog::Log("Wind effect " + Node->DescribeForErrors() + ": no target");
    timer.Start();
    Node->DispatchValues();
}

void CES2WindEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    Node->DispatchValues();
    if (!timer.IsRunning()) return;
    const float t = Mathf::Clamp01(timer.Ratio(duration));
    if (target && IsSet(weightCurve)) {
        // Only the size of the scale counts, not its sign: a curve value of 0.5 with a scale of
        // -0.8 gives a weight of 0.4.
        const float w = Mathf::Clamp01(weightCurve.Evaluate(t)) * std::fabs(weightScale);
        if (!windManager) {
            SetupFault::Report(*this, "Wind effect " + Node->DescribeForErrors() + ": no WindManager on the target or its parent");
        } else if (managerOnParent) {
            // A manager on the parent may look after other objects too, so only the target's
            // weight is set. A manager on the target itself gets the weight for its whole list.
            windManager->SetWeight(target, w);
        } else {
            // A copy: the weights of the manager's own objects, whatever SetWeight does to the lists.
            const std::vector<Ref<GameObject>> objects = windManager->get_AffectedObjects();
            // The two lists may differ in length, and only entries present in both are written:
            // five objects with three weights means the first three.
            const std::size_t n = std::min(objects.size(), windManager->get_Weights().size());
            for (std::size_t k = 0; k < n; ++k) windManager->SetWeight(objects[k], w);
        }
    }
    // The wind curve switches both calls. Without keys in it, strengthCurve is not evaluated
    // either.
    if (IsSet(windCurve)) {
        WindManager::AddWindSample(windCurve.Evaluate(t));
        WindManager::UpdateSmoothedStrength(strengthCurve.Evaluate(t));
    }
    if (timer.HasElapsed(duration)) {
        timer.Stop();
        Node->Fire(true);
    }
}

bool CES2WindEffect::IsRunning() const { return InProgress(Node) && duration > 0.0f; }
float CES2WindEffect::GetProgress() const { return RatioOf(timer, duration); }

// ---- 84 ----

void CES2TimeScaleEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("timeScale", timeScale);
    r.Field("duration", duration);
    r.Field("blendInTime", blendInTime);
    r.Field("blendOutTime", blendOutTime);
    r.Field("blendInCurve", blendInCurve);
    r.Field("blendOutCurve", blendOutCurve);
}

// Fresh timers and a cleared pending flag tell EndRun that nothing has started, so a teardown
// before the first run writes no time scale.
void CES2TimeScaleEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    totalTimer = RealtimeGameTimer();
    blendTimer = RealtimeGameTimer();
    startPending_ = false;
}

void CES2TimeScaleEffect::BeginRun() {
    // Has to be read before the first write below; otherwise the run would later restore its own
    // scale instead of the one it found.
    savedTimeScale = Time::timeScale();
    totalTimer.Start();
    if (blendInTime <= 0.0f) {
        Time::set_timeScale(timeScale);
    } else {
        blendTimer.Start();
        blendingIn = true;
    }
}

bool CES2TimeScaleEffect::HoldForPause() {
    // A write while paused would unpause the game; real time passing in the pause is not the
    // effect's time either.
    if (PausingGameManager()) {
        // Once: a second pause would move the frozen mark on.
        if (!totalTimer.IsPaused()) totalTimer.Pause();
        if (!blendTimer.IsPaused()) blendTimer.Pause();
        return true;
    }
    // Reached only when the game is not paused. Both timers continue from where they were held, so
    // a pause of ten seconds adds nothing to the elapsed time.
    if (totalTimer.IsPaused()) totalTimer.Resume();
    if (blendTimer.IsPaused()) blendTimer.Resume();
    return false;
}

void CES2TimeScaleEffect::Execute() {
    // Begun in a pause, the run waits for play: the scale saved then is the one play resumes at.
    if (PausingGameManager()) {
        startPending_ = true;
        return;
    }
    BeginRun();
}

void CES2TimeScaleEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // Comes before the pending start and before the elapsed test, so a pause can neither begin a
    // run nor end one.
    if (HoldForPause()) return;
    if (startPending_) {
        startPending_ = false;
        BeginRun();
    }
    // The total duration outranks both blends. With a duration of 1 and a blend-in of 2, the scale
    // returns to the saved one after one second, from halfway through the blend. It also restores
    // the exact saved value, whatever the blend-out curve ends on.
    if (totalTimer.HasElapsed(duration)) {
        Time::set_timeScale(savedTimeScale);
        totalTimer.Stop();
        Node->Fire(true);
        return;
    }
    if (blendingIn && blendTimer.IsRunning()) {
        const float f = blendInCurve.Evaluate(Normalised(blendTimer, blendInTime));
        // From a saved scale of 1 to a target of 0.2, a curve value of 0.5 gives 0.6.
        Time::set_timeScale(Mathf::Lerp(savedTimeScale, timeScale, f));
        if (blendTimer.HasElapsed(blendInTime)) {
            // Sets the exact target for the hold, since the curve need not end on 1.
            Time::set_timeScale(timeScale);
            blendTimer.Stop();
        }
        // Returning here keeps the blend-out from starting while the blend-in is under way; both
        // share blendTimer.
        return;
    }
    // The blend-out is placed against the end of the run: a duration of 3 with a blend-out of 1
    // starts it after 2 seconds.
    if (blendOutTime > 0.0f && !blendTimer.IsRunning() && totalTimer.HasElapsed(duration - blendOutTime)) {
        // Clearing the flag is what sends later updates to the blend-out branch, as both branches
        // test the same timer. The scale itself first moves in the next update.
        blendingIn = false;
        blendTimer.Start();
        return;
    }
    if (!blendingIn && blendTimer.IsRunning()) {
        const float f = blendOutCurve.Evaluate(Normalised(blendTimer, blendOutTime));
        // The ends are swapped compared with the blend-in: from 0.2 back to a saved 1, a curve
        // value of 0.25 gives 0.4.
        Time::set_timeScale(Mathf::Lerp(timeScale, savedTimeScale, f));
        if (blendTimer.HasElapsed(blendOutTime)) blendTimer.Stop();
    }
}

void CES2TimeScaleEffect::EndRun() {
    // Has to be worked out before the flag and the timers are reset below. A run that already
    // ended has a stopped total timer, so a later teardown does not write its old saved scale over
    // a newer one.
    const bool started = !startPending_ && !totalTimer.IsStopped();
    startPending_ = false;
    totalTimer.Stop();
    blendTimer.Stop();
    if (!started) return;
    // In a pause the game resumes at the saved scale instead of being unpaused now.
    if (GameManager* gm = PausingGameManager()) gm->set_SavedTimeScale(savedTimeScale);
    else Time::set_timeScale(savedTimeScale);
}

void CES2TimeScaleEffect::Abort() {
    EndRun();
    Node->Fire(true);
}

void CES2TimeScaleEffect::OnTeardown() {
    // EndRun can follow the base teardown because it does not use Node.
    CES2EffectBehaviour::OnTeardown();
    // A restore in the middle of a run would otherwise leave time slowed for good.
    EndRun();
}

bool CES2TimeScaleEffect::IsRunning() const { return InProgress(Node) && duration > 0.0f; }
float CES2TimeScaleEffect::GetProgress() const { return RatioOf(totalTimer, duration); }

// ---- 108 ----

CES2MaterialPropertyEffect::CES2MaterialPropertyEffect()
    : floatCurve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)), alphaCurve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void CES2MaterialPropertyEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("includeChildren", includeChildren);
    r.Field("floatProperty", floatProperty);
    r.Field("colorProperty", colorProperty);
    r.Field("duration", duration);
    r.Field("floatCurve", floatCurve);
    r.Field("alphaCurve", alphaCurve);
    // Stored as a plain int, so a value outside the two known modes can arrive; Execute and
    // OnUpdate both test it with KnownMode.
    r.Field("materialMode", materialMode);
}

void CES2MaterialPropertyEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectObject(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2MaterialPropertyEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    // A node with a character id acts on that character and ignores the authored target, even when
    // the lookup finds nothing. Execute then reports the missing target.
    resolvedTarget = node->CharacterId != 0 ? CharacterLookup::GetCharacter(node->CharacterId) : target;
}

void CES2MaterialPropertyEffect::Execute() {
    // Checked once at the start. Only the float curve is required here; the alpha curve is not
    // tested.
    if (!resolvedTarget || !IsSet(floatCurve)) {
        SetupFault::Report(*this, "Material effect " + Node->DescribeForErrors() + ": no target or no curve");
        Node->Fire(true);
        return;
    }
    if (!KnownMode()) {
        ReportUnknownMode();
        return;
    }
    if (duration > 0.0f) {
        timer.Start();
        return;
    }
    // Without a duration no property is written: the node reports the fault and completes.
    SetupFault::Report(*this, "Material effect " + Node->DescribeForErrors() + ": no duration");
    Node->Fire(true);
}

void CES2MaterialPropertyEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    if (!timer.IsRunning()) return;
    if (!KnownMode()) {
        // Stopped before the report, so that later updates return at the running test and the
        // error is not logged again.
        timer.Stop();
        ReportUnknownMode();
        return;
    }
    const float r = timer.Ratio(duration);
    Apply(floatCurve.Evaluate(r), alphaCurve.Evaluate(r));
    if (timer.HasElapsed(duration)) {
        timer.Stop();
        Node->Fire(true);
    }
}

void CES2MaterialPropertyEffect::ReportUnknownMode() {
    Debug::LogError("Material effect " + Node->DescribeForErrors() + ": unknown material mode " + std::to_string(materialMode));
    Node->Fire(true);
}

void CES2MaterialPropertyEffect::Apply(float a, float b) {
    // The target was present in Execute but may be gone in a later update. The timer still runs
    // out and completes the node.
    if (!resolvedTarget) return;
    std::vector<Ref<Renderer>> renderers;
    if (includeChildren) renderers = resolvedTarget->GetComponentsInChildren<Renderer>(false);
    else if (Ref<Renderer> own = resolvedTarget->GetComponent<Renderer>()) renderers.push_back(own);
    for (const Ref<Renderer>& renderer : renderers) {
        if (!renderer) continue;
        // Writing to the shared material changes every renderer that uses it, while the other mode
        // writes to the renderer's own instance.
        const Ref<Material> m = materialMode == kSharedMaterial ? renderer->sharedMaterial() : renderer->material();
        if (!m) continue;
        // An empty property name switches its half off, so the effect can animate the float, the
        // alpha or both.
        if (!floatProperty.empty()) m->SetFloat(floatProperty, a);
        if (!colorProperty.empty()) {
            // The colour is read back for each material so that only the alpha changes: (1, 0.5,
            // 0, 1) with an alpha of 0.25 becomes (1, 0.5, 0, 0.25).
            const Color c = m->GetColor(colorProperty);
            m->SetColor(colorProperty, Color(c.r, c.g, c.b, b));
        }
    }
}

bool CES2MaterialPropertyEffect::IsRunning() const { return Node && Node->get_Fired(); }
float CES2MaterialPropertyEffect::GetProgress() const { return RatioOf(timer, duration); }

// ---- 114 ----

CES2DualCurveEffect::CES2DualCurveEffect()
    : firstCurve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f)), secondCurve(AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f)) {}

void CES2DualCurveEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("target", target);
    r.Field("applyFirst", applyFirst);
    r.Field("applySecond", applySecond);
    r.Field("firstScale", firstScale);
    r.Field("secondScale", secondScale);
    r.Field("duration", duration);
    r.Field("firstCurve", firstCurve);
    r.Field("secondCurve", secondCurve);
}

void CES2DualCurveEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "target", target);
}

void CES2DualCurveEffect::Init(CES2Effect* node) {
    CES2EffectBehaviour::Init(node);
    timer = GameTimer();
    // The authored scales are kept before any input changes them; OnFirstScale and OnSecondScale
    // pass these bases to ApplyValue.
    firstScaleBase = firstScale;
    secondScaleBase = secondScale;
}

void CES2DualCurveEffect::RegisterCallbacks() {
    auto& callbacks = Node->GetCallbacks();
    callbacks.push_back({kFirstScaleInput, CES2CallbackHandler::Bind(this, &CES2DualCurveEffect::OnFirstScale)});
    callbacks.push_back({kSecondScaleInput, CES2CallbackHandler::Bind(this, &CES2DualCurveEffect::OnSecondScale)});
}

// The target is stored as a general component, so the interface is looked up at run time. The
// result is null for any other component, and both callers test for it.
ICES2DualValueTarget* CES2DualCurveEffect::Driven() const { return target ? dynamic_cast<ICES2DualValueTarget*>(target.get()) : nullptr; }

void CES2DualCurveEffect::Execute() {
    if (!target) return;
    if (duration > 0.0f) {
        timer.Start();
        return;
    }
    Node->DispatchValues();
    if (ICES2DualValueTarget* driven = Driven()) {
        // Without a duration the curves are skipped and the scales themselves become the final
        // values.
        if (applyFirst) driven->SetDrivenValue(0, firstScale);
        if (applySecond) driven->SetDrivenValue(1, secondScale);
    }
    Node->Fire(true);
}

void CES2DualCurveEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    // Without a target (or a run that never started) nothing moves and the node stays unfired.
    if (!target || timer.IsStopped()) return;
    Node->DispatchValues();
    const float r = timer.Ratio(duration);
    if (ICES2DualValueTarget* driven = Driven()) {
        // The scale is read after the dispatch, so a linked input acts in the same update. A curve
        // value of 0.5 with a scale of 4 drives 2.
        if (applyFirst) driven->SetDrivenValue(0, firstCurve.Evaluate(r) * firstScale);
        if (applySecond) driven->SetDrivenValue(1, secondCurve.Evaluate(r) * secondScale);
    }
    // Outside the test for the interface, so a target that cannot be driven still lets the node
    // complete on time.
    if (timer.HasElapsed(duration)) {
        timer.Stop();
        Node->Fire(true);
    }
}

// The target keeps the last values it was given; nothing resets them.
void CES2DualCurveEffect::Abort() {
    timer.Stop();
    Node->Fire(true);
}

bool CES2DualCurveEffect::IsRunning() const { return InProgress(Node) && duration > 0.0f; }
float CES2DualCurveEffect::GetProgress() const { return RatioOf(timer, duration); }

// ---- 115 ----

void CES2ZoneColorEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("color", color);
}

void CES2ZoneColorEffect::Execute() {
    if (const Ref<ZoneTrigger> zone = CurrentZone()) zone->set_Color(color);
    // Fires with or without a current zone, unlike types 35 and 38, which return early when there
    // is none.
    Node->Fire(true);
}

namespace {
// Runs during static initialisation. A new effect class in this file has to be added to the list,
// or it is not registered here.
const bool registered =
    CES2RegisterClasses<CES2EmitParticlesEffect, CES2CurveProgressEffect, CES2SetTimeOfDayEffect, CES2LightTransitionEffect,
                        CES2TimeOfDayReactionsEffect, CES2WindEffect, CES2TimeScaleEffect, CES2MaterialPropertyEffect,
                        CES2DualCurveEffect, CES2ZoneColorEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
