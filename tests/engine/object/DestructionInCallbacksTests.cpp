// Game code destroying, deactivating and re-parenting objects from inside the engine's own
// callbacks: every pass goes on with the living, the dying get OnDisable and OnDestroy once.
#include <map>
#include <set>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Doubles as the fixed step in the table test, so each frame of a drive has time for one
// FixedUpdate.
constexpr float kDt = 1.0f / 60.0f;

// How the case makes the engine call into the probes.
enum class Drive {
    Frame,            // one frame
    Broadcast,        // P.BroadcastMessage("Ping")
    Upwards,          // A1.SendMessageUpwards("Ping")
    Deactivate,       // P.SetActive(false)
    Activate,         // P.SetActive(true) after it was switched off
    Wake,             // P built inactive and never awake: P.SetActive(true), then one frame
    DestroyLater,     // Destroy(P), then one frame
    DestroyNow,       // DestroyImmediate(P)
    DestroyChildLater,// Destroy(A1), then one frame
    Pause,            // OnApplicationPause to everything
    Invoke,           // every probe invokes "Ping" at once, then one frame
};

// What the actor does, once, from inside the callback.
enum class Do {
    DestroyNowSelf,
    DestroyNowParent,
    DestroyNowRoot,
    DestroyNowProbe,
    DestroyParentLater,
    DeactivateSelf,
    DeactivateParent,
    StopCoroutines,
    MoveSibling,  // B goes under S
};

// The callback does more than name a message: Build picks the extra components from it and
// Probe::Start picks the coroutine, so a row with a new kind of callback may need a change in
// both.
struct Case {
    const char* name;
    Drive drive;
    const char* callback;  // the message in which the actor acts
    const char* actor;
    Do action;
    // Counts the Probe component, not its object: a row with DestroyNowProbe lists A here although
    // the object A and its child live on.
    std::set<std::string> dead;     // probes gone afterwards
    // A lower bound: a probe that got the message but is absent here does not fail the row. No row
    // lists its own actor, since gActed already shows that it was called.
    std::set<std::string> reached;  // probes that still got `callback` during the drive
    const char* logged = nullptr;   // an error the engine reports, if any
};

// Hierarchy: P -> {A -> A1, B}; S is an unrelated root made last.
const char* const kNames[] = {"P", "A", "A1", "B", "S"};

// Points into kCases while the table test runs and goes back to null in TearDown; Probe checks it
// before each use.
const Case* gCase = nullptr;
bool gArmed = false;  // the actor acts only during the drive
bool gActed = false;
// Cleared at the start of each case and not during it, so that OnEnable, OnDisable and OnDestroy
// can be balanced over a probe's whole life, Build included.
std::map<std::string, std::map<std::string, int>> gTotal;  // over the whole run
std::map<std::string, std::map<std::string, int>> gSeen;   // during the drive
// Act finds its targets here by name, so it needs nothing from the probe that called it.
std::map<std::string, Ref<GameObject>> gObjects;

// Declared ahead because Probe::On calls it, while its body needs the complete Probe for
// GetComponent.
void Act(const std::string& who);

// Funnels each message into On, which counts it and may fire the case's action. On has to be the
// last use a method makes of the probe, which is why Start launches its coroutine before calling
// it.
class Probe : public MonoBehaviour {
    ENGINE_COMPONENT(Probe, MonoBehaviour)
public:
    // BroadcastMessage, SendMessageUpwards, Invoke and the animation event name their target by
    // string; registering Ping and Event gives those strings a method to call.
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Method("Ping", &Probe::Ping);
        r.Method("Event", &Probe::Event);
    }
    void Ping() { On("Ping"); }
    void Event() { On("Event"); }

private:
    void Awake() override { On("Awake"); }
    void OnEnable() override { On("OnEnable"); }
    void Start() override {
        // Only the rows about waiting run a coroutine. gCase must therefore be set before the
        // frame that delivers Start.
        if (gCase && std::string(gCase->callback) == "WaitUntil") StartCoroutine(Until());
        if (gCase && std::string(gCase->callback) == "WaitWhile") StartCoroutine(While());
        On("Start");
    }
    void FixedUpdate() override { On("FixedUpdate"); }
    void Update() override { On("Update"); }
    void LateUpdate() override { On("LateUpdate"); }
    void OnGUI() override { On("OnGUI"); }
    void OnDisable() override { On("OnDisable"); }
    void OnDestroy() override { On("OnDestroy"); }
    void OnApplicationPause(bool) override { On("OnApplicationPause"); }
    void OnAnimatorMove() override { On("OnAnimatorMove"); }
    void OnAnimatorIK(int) override { On("OnAnimatorIK"); }
    void OnWillRenderObject() override { On("OnWillRenderObject"); }
    Coroutine Until() {
        // The comma operator drops On's void result and yields a constant, so the probe is not
        // read again once On returns. False keeps WaitUntil waiting, so the condition goes on
        // being polled.
        co_await WaitUntil([this] { return On("WaitUntil"), false; });
    }
    Coroutine While() {
        // True is the value that keeps WaitWhile waiting, the mirror image of Until.
        co_await WaitWhile([this] { return On("WaitWhile"), true; });
    }
    // Records the message, then lets the actor act; nothing touches the probe afterwards,
    // since the action may have freed it.
    void On(const char* message) {
        // A copy on the stack: Act still looks objects up by this name while the object that owns
        // the original may be going away.
        const std::string who = gameObject()->name();
        ++gTotal[who][message];
        ++gSeen[who][message];
        // The counts above are taken whoever the probe is and whether or not the drive is on; from
        // here only the chosen actor, in the chosen message, passes, and only once per case.
        if (!gArmed || gActed || !gCase || who != gCase->actor || std::string(message) != gCase->callback) return;
        // Must come before Act: destroying or deactivating can send OnDisable and OnDestroy from
        // inside the call, and these lead straight back into On.
        gActed = true;
        Act(who);
    }
};

// Works for A, A1 and B only, as P and S are roots. The actor decides how much a parent action
// takes: from A or B it hits P and all below it, from A1 just A and A1.
Ref<GameObject> ParentOf(const std::string& who) { return gObjects[who]->transform()->parent()->gameObject(); }

void Act(const std::string& who) {
    switch (gCase->action) {
        case Do::DestroyNowSelf: Object::DestroyImmediate(gObjects[who]); break;
        case Do::DestroyNowParent: Object::DestroyImmediate(ParentOf(who)); break;
        case Do::DestroyNowRoot: Object::DestroyImmediate(gObjects["P"]); break;
        // Removes the component alone; the object stays and its children must go on getting
        // messages.
        case Do::DestroyNowProbe: Object::DestroyImmediate(gObjects[who]->GetComponent<Probe>()); break;
        // Deferred, so the rest of the frame still runs: B is expected to get its Update before
        // P's hierarchy goes.
        case Do::DestroyParentLater: Object::Destroy(ParentOf(who)); break;
        case Do::DeactivateSelf: gObjects[who]->SetActive(false); break;
        case Do::DeactivateParent: ParentOf(who)->SetActive(false); break;
        case Do::StopCoroutines: gObjects[who]->GetComponent<Probe>()->StopAllCoroutines(); break;
        // Changes P's child list while the engine may be walking it. B stays alive and active, now
        // under S, unless the engine refuses the move because the hierarchy is being destroyed.
        case Do::MoveSibling: gObjects["B"]->transform()->SetParent(gObjects["S"]->transform()); break;
    }
}

const char* kControllerJson = R"({"layers": [{"name": "Base", "defaultState": "Idle", "ikPass": true,
  "states": [{"name": "Idle", "length": 1, "loop": true, "rootVelocity": [0, 0, 1]}]}]})";
// The event lies at 0.001 s, well inside the first frame of 1/60 s, so one Step after Play is
// enough to fire it.
const char* kClipJson = R"({"name": "Tick", "length": 1, "events": [{"time": 0.001, "function": "Event"}]})";

// In the first row P's broadcast reaches A1, which destroys A and itself with it: A and A1 must be
// dead, while P and B must both have got Ping. Rows driven by a frame list S as well, since a root
// outside P's hierarchy must not lose its turn whatever happens to P.
const Case kCases[] = {
    {"broadcast: a grandchild destroys its parent", Drive::Broadcast, "Ping", "A1", Do::DestroyNowParent,
     {"A", "A1"}, {"P", "B"}},
    {"broadcast: a child destroys the root", Drive::Broadcast, "Ping", "A1", Do::DestroyNowRoot,
     {"P", "A", "A1", "B"}, {"P", "A"}},
    {"broadcast: a child moves its sibling away", Drive::Broadcast, "Ping", "A", Do::MoveSibling, {}, {"P", "A1"}},
    {"upwards: a child destroys its parent", Drive::Upwards, "Ping", "A1", Do::DestroyNowParent, {"A", "A1"}, {"P"}},
    {"deactivation: OnDisable destroys its own object", Drive::Deactivate, "OnDisable", "A", Do::DestroyNowSelf,
     {"A", "A1"}, {"P", "B"}},
    {"deactivation: OnDisable destroys the parent being deactivated", Drive::Deactivate, "OnDisable", "A",
     Do::DestroyNowParent, {"P", "A", "A1", "B"}, {"P"}},
    {"deactivation: OnDisable destroys its component", Drive::Deactivate, "OnDisable", "A", Do::DestroyNowProbe,
     {"A"}, {"A1", "B"}},
    {"deactivation: OnDisable moves a sibling out of the walk", Drive::Deactivate, "OnDisable", "A1",
     Do::MoveSibling, {}, {"P", "A"}},
    {"activation: OnEnable destroys its own object", Drive::Activate, "OnEnable", "A", Do::DestroyNowSelf,
     {"A", "A1"}, {"P", "B"}},
    {"activation: OnEnable destroys the parent", Drive::Activate, "OnEnable", "A", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"P"}},
    {"activation: OnEnable switches the parent off again", Drive::Activate, "OnEnable", "A", Do::DeactivateParent,
     {}, {"P"}},
    {"activation: OnEnable destroys its component", Drive::Activate, "OnEnable", "A", Do::DestroyNowProbe, {"A"},
     {"A1", "B"}},
    {"waking: Awake destroys the parent", Drive::Wake, "Awake", "A", Do::DestroyNowParent, {"P", "A", "A1", "B"},
     {"P"}},
    {"start pass: Start destroys its own object", Drive::Wake, "Start", "A", Do::DestroyNowSelf, {"A", "A1"},
     {"P", "B", "S"}},
    {"update: destroying the parent at once", Drive::Frame, "Update", "A", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"S"}},
    {"update: destroying the parent at the frame's end", Drive::Frame, "Update", "A", Do::DestroyParentLater,
     {"P", "A", "A1", "B"}, {"B", "S"}},
    {"update: switching itself off", Drive::Frame, "Update", "A", Do::DeactivateSelf, {}, {"B", "S"}},
    {"late update: destroying itself", Drive::Frame, "LateUpdate", "A", Do::DestroyNowSelf, {"A", "A1"},
     {"B", "S"}},
    {"fixed update: destroying the root", Drive::Frame, "FixedUpdate", "B", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"S"}},
    {"GUI pass: destroying the parent", Drive::Frame, "OnGUI", "A", Do::DestroyNowParent, {"P", "A", "A1", "B"},
     {"S"}},
    {"WaitUntil stops its own coroutines", Drive::Frame, "WaitUntil", "A", Do::StopCoroutines, {}, {"B", "S"}},
    {"WaitUntil destroys its own object", Drive::Frame, "WaitUntil", "A", Do::DestroyNowSelf, {"A", "A1"},
     {"B", "S"}},
    {"WaitUntil destroys the root", Drive::Frame, "WaitUntil", "A1", Do::DestroyNowRoot, {"P", "A", "A1", "B"},
     {"S"}},
    {"WaitWhile switches its object off", Drive::Frame, "WaitWhile", "A", Do::DeactivateSelf, {}, {"B", "S"}},
    {"invoke: destroying the parent", Drive::Invoke, "Ping", "A", Do::DestroyNowParent, {"P", "A", "A1", "B"},
     {"S"}},
    {"OnDestroy destroys its own dying object again", Drive::DestroyLater, "OnDestroy", "A", Do::DestroyNowSelf,
     {"P", "A", "A1", "B"}, {"P", "A1", "B"}, "Destroying object multiple times"},
    {"OnDestroy destroys the root again while it goes", Drive::DestroyNow, "OnDestroy", "A1", Do::DestroyNowRoot,
     {"P", "A", "A1", "B"}, {"B"}, "Destroying object multiple times"},
    {"OnDestroy moves a sibling out of the dying hierarchy", Drive::DestroyLater, "OnDestroy", "A", Do::MoveSibling,
     {"P", "A", "A1", "B"}, {"B"}, "is being destroyed"},
    {"OnDisable of a dying child destroys its parent", Drive::DestroyChildLater, "OnDisable", "A1",
     Do::DestroyNowParent, {"A", "A1"}, {}},
    {"OnDestroy of a dying child destroys its parent", Drive::DestroyChildLater, "OnDestroy", "A1",
     Do::DestroyNowParent, {"A", "A1"}, {}},
    {"message to everything: destroying the parent", Drive::Pause, "OnApplicationPause", "A", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"S"}},
    {"animation event: destroying the parent", Drive::Frame, "Event", "A", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"S"}},
    {"OnAnimatorMove destroys its own object", Drive::Frame, "OnAnimatorMove", "A", Do::DestroyNowSelf,
     {"A", "A1"}, {"B", "S"}},
    {"OnAnimatorIK destroys the parent", Drive::Frame, "OnAnimatorIK", "A", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"S"}},
    {"render notification: destroying the parent", Drive::Frame, "OnWillRenderObject", "A", Do::DestroyNowParent,
     {"P", "A", "A1", "B"}, {"S"}},
};

class DestructionInCallbacks : public testsupport::EngineTest {
protected:
    // The globals outlive the fixture, so the last case's pointer and object handles are dropped
    // here.
    void TearDown() override {
        EngineTest::TearDown();
        gCase = nullptr;
        gObjects.clear();
    }

    // Makes the hierarchy first and adds components afterwards, parents before children. On an
    // active object AddComponent sends Awake and OnEnable at once, so these are already in gTotal
    // when Build returns.
    void Build(const Case& c) {
        const std::string cb = c.callback;
        const bool asleep = c.drive == Drive::Wake;
        for (const char* n : kNames) gObjects[n] = GameObject::Create(n);
        // Has to happen before any probe is added: A, A1 and B then hang under an inactive parent
        // and no probe in P's hierarchy wakes until the drive. S stays active and wakes here as
        // usual.
        if (asleep) gObjects["P"]->SetActive(false);
        for (const char* n : {"A", "B"}) gObjects[n]->transform()->SetParent(gObjects["P"]->transform());
        gObjects["A1"]->transform()->SetParent(gObjects["A"]->transform());
        for (const char* n : kNames) {
            Ref<GameObject> go = gObjects[n];
            // Matters to the render row, whose camera is left where Create puts it while the
            // probes are moved along z.
            go->transform()->set_position({0, 0, 5});
            go->AddComponent<Probe>();
            if (cb == "Event") {
                auto anim = go->AddComponent<Animation>();
                // Started automatically, the clip would fire its event in the warm-up frame,
                // before the actor is armed, and not again within the drive. Run calls Play
                // instead.
                anim->set_playAutomatically(false);
                anim->AddClip(AnimationClip::FromJson(kClipJson, "tick.json"), "Tick");
            }
            if (cb == "OnAnimatorMove" || cb == "OnAnimatorIK")
                go->AddComponent<Animator>()->set_runtimeAnimatorController(
                    AnimatorController::FromJson(kControllerJson, "probe.controller"));
            if (cb == "OnWillRenderObject") go->AddComponent<MeshRenderer>();
        }
        // OnWillRenderObject is sent for a camera that is about to draw the object, so this row
        // needs one besides the renderers.
        if (cb == "OnWillRenderObject") GameObject::Create("Cam")->AddComponent<Camera>();
    }

    void Run(const Case& c) {
        switch (c.drive) {
            case Drive::Frame:
                // Play comes after the warm-up frame and right before the drive's only frame, so
                // the event falls into the armed part.
                if (std::string(c.callback) == "Event")
                    for (const char* n : kNames) gObjects[n]->GetComponent<Animation>()->Play("Tick");
                Step(1, kDt);
                break;
            case Drive::Broadcast: gObjects["P"]->BroadcastMessage("Ping"); break;
            case Drive::Upwards: gObjects["A1"]->SendMessageUpwards("Ping"); break;
            case Drive::Deactivate: gObjects["P"]->SetActive(false); break;
            case Drive::Activate: gObjects["P"]->SetActive(true); break;
            case Drive::Wake:
                gObjects["P"]->SetActive(true);
                Step(1, kDt);
                break;
            case Drive::DestroyLater:
                Object::Destroy(gObjects["P"]);
                Step(1, kDt);
                break;
            case Drive::DestroyNow: Object::DestroyImmediate(gObjects["P"]); break;
            case Drive::DestroyChildLater:
                Object::Destroy(gObjects["A1"]);
                Step(1, kDt);
                break;
            // Leaves the player paused. The closing frame of the test still expects S to get its
            // Update.
            case Drive::Pause: player->SetPaused(true); break;
            case Drive::Invoke:
                // Relies on Invoke with no delay waiting for the frame: if Ping ran inside the
                // call, A would destroy P on the second turn and A1 would be gone on the third.
                for (const char* n : kNames) gObjects[n]->GetComponent<Probe>()->Invoke("Ping", 0.0f);
                Step(1, kDt);
                break;
        }
    }
};

}  // namespace

// Each row goes through building, a warm-up frame, the armed drive and one closing frame, after
// which the message counts of all five probes are balanced.
TEST_F(DestructionInCallbacks, PassesGoOnWithTheLivingAndTheDyingHearOnce) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The old player has to go first; the assignment below would otherwise build the new one
        // while the old still lived.
        player.reset();
        player = std::make_unique<Player>();
        Debug::ClearEntries();
        Time::set_fixedDeltaTime(kDt);
        // Cleared after the reset, because the previous case's probes may still report OnDisable
        // and OnDestroy while their player is torn down.
        gTotal.clear();
        gObjects.clear();
        gActed = gArmed = false;
        gCase = &c;
        Build(c);
        std::map<std::string, Ref<Probe>> probes;
        // Handles to the probes rather than the objects, taken while all are alive. They turn
        // false when the component goes, even if its object stays.
        for (const char* n : kNames) probes[n] = gObjects[n]->GetComponent<Probe>();
        if (c.drive != Drive::Wake) Step(1, kDt);  // everything awake and started
        // Switching off happens before gSeen is cleared and the actor armed, so the drive holds
        // nothing but the activation.
        if (c.drive == Drive::Activate) gObjects["P"]->SetActive(false);
        gSeen.clear();

        gArmed = true;
        Run(c);
        gArmed = false;
        // Keeps a row from passing when its callback never reached the actor and nothing was
        // destroyed.
        EXPECT_TRUE(gActed) << "the actor was never called";
        // A probe without an entry reads as 0 here and fails the check.
        for (const std::string& r : c.reached) EXPECT_GE(gSeen[r][c.callback], 1) << r << " missed " << c.callback;
        if (c.logged) {
            EXPECT_TRUE(Debug::Contains(c.logged)) << c.logged;
        } else {
            EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
        }

        // Starts a fresh count, so that the Update checked below can only come from the frame that
        // follows the drive.
        gSeen.clear();
        Step(1, kDt);
        for (const char* n : kNames) {
            auto& total = gTotal[n];
            const bool dead = !probes[n];
            EXPECT_EQ(dead, c.dead.count(n) == 1) << n;
            EXPECT_LE(total["Awake"], 1) << n;
            // Compares with Awake rather than with 1: when A's Awake destroys P, a probe destroyed
            // before its own Awake has 0 of both and must not hear OnDestroy.
            EXPECT_EQ(total["OnDestroy"], dead ? total["Awake"] : 0) << n;
            const bool on = !dead && probes[n]->isActiveAndEnabled();
            // Enabling and disabling must pair up. A surviving probe in an activation row is
            // enabled, disabled and enabled again, 2 - 1 = 1; a dead or inactive one must come out
            // at 0.
            EXPECT_EQ(total["OnEnable"] - total["OnDisable"], on ? 1 : 0) << n;
            if (on) {
                EXPECT_EQ(gSeen[n]["Update"], 1) << n << " is alive but missed Update";
            }
        }
    }
}

namespace {

// Destroys its own object inside one message and then throws.
class DestroyThenThrow : public MonoBehaviour {
    ENGINE_COMPONENT(DestroyThenThrow, MonoBehaviour)
public:
    // Names the one method that faults, for all instances. Left empty it matches none of them.
    static inline std::string message;

private:
    void Start() override { Fault("Start"); }
    void FixedUpdate() override { Fault("FixedUpdate"); }
    void Update() override { Fault("Update"); }
    void LateUpdate() override { Fault("LateUpdate"); }
    void Fault(const char* which) {
        if (message != which) return;
        Object::DestroyImmediate(gameObject());
        // The component is already destroyed at this point, so the text is built from the argument
        // alone and no member is read.
        throw InvalidOperationException(std::string("after destroying itself in ") + which);
    }
};

}  // namespace

// All four rounds share one player, which works because both objects are gone at the end of each
// round.
TEST_F(DestructionInCallbacks, AFaultAfterDestroyingItselfIsLoggedWithoutTheObjectAndTheFrameGoesOn) {
    for (const char* message : {"Start", "FixedUpdate", "Update", "LateUpdate"}) {
        SCOPED_TRACE(message);
        Debug::ClearEntries();
        DestroyThenThrow::message = message;
        Ref<GameObject> faulty = GameObject::Create("Faulty");
        faulty->AddComponent<DestroyThenThrow>();
        Ref<GameObject> other = GameObject::Create("Other");
        other->AddComponent<DestroyThenThrow>();
        // One frame of 1/60 s need not contain a fixed step; with a step of 0.02 s, 60 such frames
        // hold 50. The second frame adds no extra faults, as each object can throw only once.
        Step(2, kDt);
        EXPECT_FALSE(faulty);
        EXPECT_FALSE(other);  // its turn came after, and it did the same
        EXPECT_EQ(Debug::CountOf(LogType::Exception), 2);
        EXPECT_TRUE(Debug::Contains(std::string("after destroying itself in ") + message));
    }
    // The field is static and would make instances created later fault as well.
    DestroyThenThrow::message.clear();
}
