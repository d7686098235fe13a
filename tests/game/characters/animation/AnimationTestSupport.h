#pragma once
// A probe controller and recording state objects for the animation framework's tests: every
// hook and every published change goes into one log that outlives the objects, and a hook can
// be given something to do (destroy or deactivate the owner, for instance).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "support/EngineFixture.h"

namespace animtest {

using namespace engine;
using game::AnimStateBase;
using game::AnimStateChangeEventArgs;
using game::BasicAnimation;

inline int H(const std::string& name) { return Animator::StringToHash(name); }

// What happened, in order: "A.Enter", "kind2 A B", "event Cue", ...
struct Log {
    std::vector<std::string> lines;
    // Line ("B.Enter") -> something to do once, right after recording it.
    std::map<std::string, std::function<void()>> actions;
    std::map<int, std::string> names;  // hash -> state name, for the change lines

    void Add(const std::string& line) {
        lines.push_back(line);
        if (auto it = actions.find(line); it != actions.end()) {
            auto action = std::move(it->second);
            actions.erase(it);
            action();
        }
    }
    std::string Name(int hash) const {
        auto it = names.find(hash);
        return it == names.end() ? std::to_string(hash) : it->second;
    }
    // The lines so far, forgetting them; LateTick lines only when asked for.
    std::vector<std::string> Take(bool withLateTicks = false) {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (withLateTicks || l.find(".LateTick") == std::string::npos) out.push_back(std::move(l));
        lines.clear();
        return out;
    }
};

class RecordingState : public AnimStateBase {
public:
    RecordingState(Ref<GameObject> owner, std::string name, Log* log)
        : AnimStateBase(std::move(owner)), name_(std::move(name)), log_(log) {}

    void Enter() override {
        AnimStateBase::Enter();
        Record("Enter");
    }
    void EnterComplete() override {
        AnimStateBase::EnterComplete();
        Record("EnterComplete");
    }
    bool EnsureEntered() override {
        bool ok = AnimStateBase::EnsureEntered();
        if (recordTicks) Record("EnsureEntered");
        return ok;
    }
    void LateTick() override { Record("LateTick"); }
    void ExitBegin() override {
        AnimStateBase::ExitBegin();
        Record("ExitBegin");
    }
    void Exit() override {
        AnimStateBase::Exit();
        Record("Exit");
    }
    void OnAnimationEvent(const std::string& name) override { Record("Event " + name); }
    void OnOwnerMessage() override { Record("Message"); }

    // Flags as "ECT" (IsEntered, IsCurrent, InTransition), '-' for the cleared ones.
    std::string Flags() const {
        return std::string(IsEntered ? "E" : "-") + (IsCurrent ? "C" : "-") + (InTransition ? "T" : "-");
    }
    bool recordTicks = false;

private:
    void Record(const std::string& hook) { log_->Add(name_ + "." + hook); }
    std::string name_;
    Log* log_;
};

// An input source answering from its fields; the jump presses and releases are answered once.
class StubInput : public game::IPlayableCharacter {
public:
    float x = 0.0f, y = 0.0f;
    bool jumpPressed = false, jumpHeld = false, jumpReleased = false;
    bool ai = false, suppress = false;
    float GetMoveX() override { return x; }
    float GetMoveY() override { return y; }
    bool WasJumpPressed() override { return std::exchange(jumpPressed, false); }
    bool IsJumpHeld() override { return jumpHeld; }
    bool WasJumpReleased() override { return std::exchange(jumpReleased, false); }
    bool WasInteractPressed() override { return false; }
    bool IsInteractHeld() override { return false; }
    bool IsTopAction(int) override { return false; }
    bool WasInteractReleased(bool) override { return false; }
    bool WasButton2Pressed() override { return false; }
    bool WasButton2Released() override { return false; }
    bool IsButton2Held() override { return false; }
    bool WasButton5Pressed() override { return false; }
    bool IsAIControlled() override { return ai; }
    bool SuppressesDirectionEvents() override { return suppress; }
    bool AcceptsStickInteract() override { return false; }
    float GetLookX() override { return 0.0f; }
    float GetLookY() override { return 0.0f; }
};

// A controller as the game's are written: base Update, UpdateAnimation, PushLocomotion.
class ProbeController : public BasicAnimation {
    ENGINE_COMPONENT(ProbeController, BasicAnimation)
public:
    // Set before the first frame: the states BuildStates registers, and the curve events.
    struct Registration {
        int layer;
        std::string state;
    };
    std::vector<Registration> registrations;
    std::vector<std::string> curveEvents;
    Log* log = nullptr;
    std::map<std::string, RecordingState*> states;

    void Start() override {
        BasicAnimation::Start();
        for (const auto& c : curveEvents) AddCurveEvent(c);
    }
    void BuildStates() override {
        for (const auto& r : registrations) {
            auto* s = static_cast<RecordingState*>(
                RegisterState(r.layer, H(r.state), std::make_unique<RecordingState>(gameObject(), r.state, log)));
            if (s) states[r.state] = s;
        }
    }
    void Update() override {
        Ref<ProbeController> alive(this);
        BasicAnimation::Update();
        if (!alive) return;
        UpdateAnimation();
        if (!alive) return;
        PushLocomotion();
    }
    StubInput& Input() {
        if (!InputProvider) InputProvider = std::make_unique<StubInput>();
        return static_cast<StubInput&>(*InputProvider);
    }
    float SmoothVelocity() const { return MoveSmoothVelocity; }
};

// Three layers: A, B, C (2 s) and D on the base layer, U1 and U2 on the second, F on the third.
inline const char* kProbeController = R"({
  "parameters": [
    {"name": "NormalizedTime", "type": "Float"}, {"name": "Move", "type": "Float"},
    {"name": "MoveMagnitude", "type": "Float"}, {"name": "FacingRight", "type": "Bool"},
    {"name": "Cue", "type": "Float"}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "A", "states": [
      {"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true},
      {"name": "C", "length": 2, "loop": true}, {"name": "D", "length": 1, "loop": true}]},
    {"name": "Upper", "weight": 0.5, "states": [{"name": "U1", "loop": true}, {"name": "U2", "loop": true}]},
    {"name": "Face", "weight": 0.25, "states": [{"name": "F", "loop": true}]}
  ]
})";

// An object with an animator running the probe controller and a ProbeController recording
// into `log`; the change events go into the log as "kindN State Other".
class AnimationTest : public testsupport::EngineTest {
protected:
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        EngineTest::SetUp();
        log = Log{};
        go = GameObject::Create("Critter");
        animator = go->AddComponent<Animator>();
        animator->set_runtimeAnimatorController(AnimatorController::FromJson(kProbeController, "probe.controller"));
        for (const char* n : {"A", "B", "C", "D", "U1", "U2", "F"}) log.names[H(n)] = n;
        log.names[0] = "0";
    }
    void TearDown() override {
        AnimStateBase::TraceHook = nullptr;
        EngineTest::TearDown();
    }
    // Adds the controller, which registers the given states when it starts.
    Ref<ProbeController> AddProbe(std::vector<ProbeController::Registration> regs = {{0, "A"}, {0, "B"}, {0, "C"}}) {
        probe = go->AddComponent<ProbeController>();
        probe->registrations = std::move(regs);
        probe->log = &log;
        probe->StateChanged += [this](BasicAnimation*, AnimStateChangeEventArgs* e) {
            log.Add("kind" + std::to_string(e->Kind) + " " + log.Name(e->StateHash) + " " +
                    log.Name(e->OtherStateHash));
        };
        return probe;
    }
    void Frames(int n = 1) { Step(n, kDt); }
    RecordingState& S(const std::string& name) { return *probe->states.at(name); }

    Log log;
    Ref<GameObject> go;
    Ref<Animator> animator;
    Ref<ProbeController> probe;
};

}  // namespace animtest
