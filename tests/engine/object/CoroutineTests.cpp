// Coroutines and invokes driven by the frame.
#include <string>
#include <vector>

#include "engine/object/Reflection.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Test component whose coroutines write to log at each stage, so a test can read off how far each
// one got and in which order. The ticks counter is shared by Tick and Forever.
class Runner : public MonoBehaviour {
    ENGINE_COMPONENT(Runner, MonoBehaviour)
public:
    std::vector<std::string> log;
    int ticks = 0;
    bool flag = false;

    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        // Invoke and the by-name StartCoroutine are given these strings, so renaming one here
        // breaks the tests that use it. The other coroutines are started only through direct
        // calls.
        r.Method("Tick", &Runner::Tick);
        r.Method("Routine", &Runner::Routine);
    }
    void Tick() { ++ticks; }

    Coroutine Routine() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame " + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(1.0f);
        log.push_back("scaled");
    }
    Coroutine Realtime() {
        co_await WaitForSecondsRealtime(0.5f);
        log.push_back("realtime");
    }
    // The tag is taken by value, so the coroutine frame holds its own copy; a reference to the
    // caller's temporary would dangle after the first wait.
    Coroutine Child(std::string tag) {
        log.push_back(tag + " in");
        co_await NextFrame();
        log.push_back(tag + " out");
    }
    Coroutine Parent() {
        log.push_back("parent in");
        co_await Child("child");
        log.push_back("parent after child");
        // The lambda holds this, so the component has to outlive the wait.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag seen");
    }
    Coroutine Forever() {
        for (;;) {
            // Counts before it waits, so starting the coroutine already adds one tick.
            ++ticks;
            co_await NextFrame();
        }
    }
    Coroutine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("end of frame " + std::to_string(Time::frameCount()));
    }
    Coroutine StopsItself() {
        log.push_back("a");
        // Stopping from inside does not cut the body short: it runs on to the next co_await and is
        // not resumed from there.
        StopAllCoroutines();
        co_await NextFrame();
        log.push_back("never");
    }
};

using CoroutineTest = testsupport::EngineTest;
}  // namespace

TEST_F(CoroutineTest, RunsToItsFirstWaitInsideStartCoroutine) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    r->StartCoroutine(r->Routine());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));
    Step();
    EXPECT_EQ(r->log.back(), "frame 1");
    // The checks bracket the one-second wait: 58 more frames leave it pending and 3 further ones
    // end it, so the test does not depend on one exact frame.
    Step(58);
    EXPECT_EQ(r->log.size(), 2u);
    Step(3);
    EXPECT_EQ(r->log.back(), "scaled");
}

TEST_F(CoroutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealtimeWaitsGoOn) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    Step();
    r->StartCoroutine(r->Routine());
    r->StartCoroutine(r->Realtime());
    Step();
    // Set only after the scaled wait has begun in frame 2, so this freezes a wait in progress
    // rather than one yet to start.
    Time::set_timeScale(0.0f);
    Step(120);
    // Both waits had 120 frames, but only the realtime one ended; "scaled" is absent because its
    // clock stood still.
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin", "frame 2", "realtime"}));
    Time::set_timeScale(1.0f);
    Step(61);
    EXPECT_EQ(r->log.back(), "scaled");
}

TEST_F(CoroutineTest, NestedCoroutinesAndWaitUntil) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    r->StartCoroutine(r->Parent());
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent in", "child in"}));
    Step();
    // The child's end and the parent's next line fall in the same frame: returning from a nested
    // coroutine costs no extra frame.
    EXPECT_EQ(r->log, (std::vector<std::string>{"parent in", "child in", "child out", "parent after child"}));
    Step(3);
    EXPECT_EQ(r->log.size(), 4u);
    r->flag = true;
    Step();
    EXPECT_EQ(r->log.back(), "flag seen");
}

TEST_F(CoroutineTest, StopsWithItsOwner) {
    auto go = GameObject::Create("a");
    auto r = go->AddComponent<Runner>();
    r->StartCoroutine(r->Forever());
    Step(3);
    // One tick from the start itself plus one for each of the 3 frames.
    EXPECT_EQ(r->ticks, 4);
    r->set_enabled(false);  // disabling a behaviour does not stop its coroutines
    Step(2);
    EXPECT_EQ(r->ticks, 6);
    go->SetActive(false);  // deactivating the object does
    Step(2);
    go->SetActive(true);
    Step(2);
    // Still 6 after reactivation: deactivating ends the coroutine for good and does not merely
    // pause it.
    EXPECT_EQ(r->ticks, 6);
    r->StartCoroutine(r->Forever());
    // The coroutine is suspended in its loop at this point, so the destruction has to release a
    // frame that never finishes by itself.
    Object::Destroy(go);
    Step(3);  // destroyed with its owner; no use of freed memory
}

TEST_F(CoroutineTest, StopCoroutineByHandleAndFromInside) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    CoroutineHandle h = r->StartCoroutine(r->Forever());
    Step();
    r->StopCoroutine(h);
    Step(3);
    // One tick at the start and one from the single frame; the 3 frames after the stop add none.
    EXPECT_EQ(r->ticks, 2);
    r->StartCoroutine(r->StopsItself());
    Step(2);
    EXPECT_EQ(r->log, (std::vector<std::string>{"a"}));
}

TEST_F(CoroutineTest, EndOfFrameAndStartByName) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    r->StartCoroutine(r->EndOfFrame());
    Step();
    // The wait ends within the frame that Step runs, hence 1 and not 2.
    EXPECT_EQ(r->log.back(), "end of frame 1");
    r->StartCoroutine(std::string("Routine"));
    EXPECT_EQ(r->log.back(), "begin");
    r->StartCoroutine(std::string("Missing"));
    // An unknown name is reported as one logged error; an exception would fail the test before
    // this line.
    EXPECT_EQ(Debug::CountOf(LogType::Error), 1);
}

TEST_F(CoroutineTest, InactiveObjectCannotStartOne) {
    auto go = GameObject::Create("a");
    auto r = go->AddComponent<Runner>();
    go->SetActive(false);
    // Calling Routine() only creates the coroutine. Its body has not begun, so a refused start
    // leaves the log empty and returns an unset handle.
    EXPECT_FALSE(r->StartCoroutine(r->Routine()).IsSet());
    EXPECT_TRUE(r->log.empty());
}

TEST_F(CoroutineTest, ManualStepping) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    // Driven by hand with no frames: each MoveNext runs to the next wait, and Current tells what
    // that wait is, even when it belongs to a nested child.
    Coroutine c = r->Parent();
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.Current().kind, YieldInstruction::Kind::NextFrame);  // the child's wait
    ASSERT_TRUE(c.MoveNext());
    EXPECT_EQ(c.Current().kind, YieldInstruction::Kind::Until);
    r->flag = true;
    // False means that the body ran to its end, not that it is waiting again.
    EXPECT_FALSE(c.MoveNext());
    EXPECT_EQ(r->log.back(), "flag seen");
}

TEST_F(CoroutineTest, InvokeAndInvokeRepeating) {
    auto r = GameObject::Create("a")->AddComponent<Runner>();
    r->Invoke("Tick", 0.5f);
    EXPECT_TRUE(r->IsInvoking("Tick"));
    // 29 frames fall short of the 0.5 s delay and 2 more pass it.
    Step(29);
    EXPECT_EQ(r->ticks, 0);
    Step(2);
    EXPECT_EQ(r->ticks, 1);
    EXPECT_FALSE(r->IsInvoking());
    r->InvokeRepeating("Tick", 0.0f, 0.25f);
    Step(60);
    // ticks already stands at 1 from the single Invoke, so this accepts 3 to 5 repeats in the 60
    // frames, leaving room for how the period falls on frame boundaries.
    EXPECT_GE(r->ticks, 4);
    EXPECT_LE(r->ticks, 6);
    r->CancelInvoke("Tick");
    int t = r->ticks;
    Step(60);
    EXPECT_EQ(r->ticks, t);
    r->Invoke("Nope", 0.0f);
    Step();
    // A name with no method ends in a log entry, looked for only after a frame has run the invoke.
    EXPECT_TRUE(Debug::Contains("Nope couldn't be called"));
}

namespace {
// Its coroutines log a letter whenever they resume, so the log of one frame spells the order in
// which the resume points served them.
class Relay : public MonoBehaviour {
    ENGINE_COMPONENT(Relay, MonoBehaviour)
public:
    std::vector<std::string> log;
    Coroutine Alternates() {  // between the update and end-of-frame resume points
        for (;;) {
            log.push_back("A");
            co_await NextFrame();
            log.push_back("A'");
            co_await WaitForEndOfFrame();
        }
    }
    Coroutine AtEndOfFrame(std::string tag) {
        for (;;) {
            log.push_back(tag);
            co_await WaitForEndOfFrame();
        }
    }
    Coroutine EveryFrame(std::string tag) {
        for (;;) {
            log.push_back(tag);
            co_await NextFrame();
        }
    }
    Coroutine AfterOther(CoroutineHandle other) {
        // Waits on the handle of a coroutine that is already running, where Runner::Parent starts
        // a nested one of its own.
        co_await other;
        log.push_back("after C");
    }
};
}  // namespace

// Each resume point resumes its coroutines in start order, also those that came from another
// point, and a wait on a coroutine ends once that one is stopped.
TEST_F(CoroutineTest, ResumePointsKeepStartOrderAsCoroutinesMoveBetweenThem) {
    auto r = GameObject::Create("a")->AddComponent<Relay>();
    r->StartCoroutine(r->Alternates());
    r->StartCoroutine(r->AtEndOfFrame("B"));
    CoroutineHandle c = r->StartCoroutine(r->EveryFrame("C"));
    r->StartCoroutine(r->AfterOther(c));
    // Starting runs each body to its first wait, in call order. AfterOther logs nothing yet
    // because it waits on C at once.
    EXPECT_EQ(r->log, (std::vector<std::string>{"A", "B", "C"}));
    for (int frame = 1; frame <= 3; ++frame) {
        r->log.clear();
        Step();
        // The next-frame waits come first, A' then C, followed by the end-of-frame ones. There A
        // precedes B although Alternates joined that point later, because it was started earlier.
        EXPECT_EQ(r->log, (std::vector<std::string>{"A'", "C", "A", "B"})) << "frame " << frame;
    }
    r->StopCoroutine(c);
    r->log.clear();
    Step();
    // Stopping C releases its waiter at the next step, in the update part of the frame and after
    // A', which was started earlier.
    EXPECT_EQ(r->log, (std::vector<std::string>{"A'", "after C", "A", "B"}));
}
