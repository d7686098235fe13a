#include "engine/scene/Player.h"

#include <algorithm>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
// Smoothing helpers that default their step to the frame's delta read it from here.
const bool deltaHookInstalled = [] {
    Mathf::DefaultDeltaTime = [] { return Time::deltaTime(); };
    return true;
}();
}  // namespace

Player::Player() {
    if (current_) throw InvalidOperationException("only one player runs at a time");
    current_ = this;
    Runtime::Get().Reset();
    Time::s() = Time::State{};
    // Lines drawn for a time in an earlier run were timed by its clock, which starts again here.
    Debug::ExpireLines(std::numeric_limits<float>::infinity());
}

Player::~Player() {
    Quit();
    current_ = nullptr;
}

void Player::Quit() {
    if (quit_) return;
    quit_ = true;
    Runtime& rt = Runtime::Get();
    rt.DeliverToAll(kMsgOnApplicationQuit, [](Component* c) { c->OnApplicationQuit(); });
    rt.Reset();
}

void Player::SetPaused(bool paused) {
    Runtime::Get().DeliverToAll(kMsgOnApplicationPause, [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Player::SetFocused(bool focused) {
    Runtime::Get().DeliverToAll(kMsgOnApplicationFocus, [focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Player::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Player::Step(float dt) {
    if (quit_) return;
    Runtime& rt = Runtime::Get();
    Time::State& t = Time::s();
    if (dt < 0.0f) dt = 0.0f;

    // Time advances.
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTimeD += dt;
    t.realtimeD += dt;
    float scaled = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.timeD += scaled;
    t.unscaledTime = float(t.unscaledTimeD);
    t.realtime = float(t.realtimeD);
    t.time = float(t.timeD);
    t.frameDeltaTime = scaled;
    t.smoothDeltaTime = t.frameCount == 1 ? scaled : t.smoothDeltaTime + (scaled - t.smoothDeltaTime) * 0.2f;

    // Input once per frame, before the fixed steps, so FixedUpdate and Update see the same.
    rt.RunHooks(FramePhase::Input);
    // Objects made since the last frame start before they get any step.
    rt.RunPendingStarts();

    // Fixed steps catch the fixed clock up with the scaled clock.
    while (t.fixedTimeD + t.fixedDeltaTime <= t.timeD + 1e-9) {
        t.fixedTimeD += t.fixedDeltaTime;
        t.fixedUnscaledTimeD += t.timeScale > 0 ? t.fixedDeltaTime / t.timeScale : 0.0;
        t.fixedTime = float(t.fixedTimeD);
        t.fixedUnscaledTime = float(t.fixedUnscaledTimeD);
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        rt.RunList(Runtime::kFixedUpdate);
        rt.RunHooks(FramePhase::FixedStep);
        rt.RunHooks(FramePhase::FixedMessages);
        ++t.fixedStepCount;
        rt.StepCoroutines(Runtime::ResumePoint::AfterFixedUpdate);
        t.inFixedStep = false;
    }
    t.deltaTime = scaled;

    rt.RunHooks(FramePhase::PreUpdate);
    rt.RunPendingStarts();
    rt.RunList(Runtime::kUpdate);
    rt.RunInvokes();
    rt.StepCoroutines(Runtime::ResumePoint::AfterUpdate);
    rt.RunHooks(FramePhase::Animation);
    rt.RunList(Runtime::kLateUpdate);
    rt.RunHooks(FramePhase::SceneActivation);
    rt.RunHooks(FramePhase::GUI);
    rt.RunList(Runtime::kOnGUI);
    rt.RunHooks(FramePhase::Render);
    rt.StepCoroutines(Runtime::ResumePoint::EndOfFrame);
    rt.FlushDestroys();
    Debug::ExpireLines(t.realtime);
    rt.RunHooks(FramePhase::EndOfFrame);
}

}  // namespace engine
