// Timed behaviours: the timed action and its cool-down, the toggle, and the list that ticks them.
#include "game/characters/motor/TimedBehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;
using namespace game;

namespace {

// Counts its hooks; in mode 1 it fires when asked to.
class CountingBehaviour : public TimedBehaviour {
public:
    CountingBehaviour(int id, std::vector<int>* ticks = nullptr) : id_(id), ticks_(ticks) {}
    void Tick(const Ref<GameObject>& owner) override {
        if (ticks_) ticks_->push_back(id_);
        TimedBehaviour::Tick(owner);
    }
    bool ShouldFire(const Ref<GameObject>& owner) override {
        if (Mode == kToggleMode) return std::exchange(fire, false);
        return TimedBehaviour::ShouldFire(owner);
    }
    void OnBegin() override { ++begins; }
    void OnEnd() override { ++ends; }
    void OnCoolDownOver() override { ++coolDownsOver; }
    int get_Id() override { return id_; }

    bool fire = false;
    int begins = 0, ends = 0, coolDownsOver = 0;

private:
    int id_;
    std::vector<int>* ticks_;
};

class TimedBehaviourTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        list = GameObject::Create("Timed")->AddComponent<TimedBehaviourList>();
    }
    // Steps until the game time reaches t (60 frames a second).
    void StepTo(float t) {
        while (Time::time() < t - 1e-4f) Step();
    }
    Ref<TimedBehaviourList> list;
};

}  // namespace

TEST_F(TimedBehaviourTest, ModeZeroRunsItsTimeThenReportsTheCoolDownEveryFrame) {
    auto b = std::make_shared<CountingBehaviour>(3);
    list->Add(b);
    Step();
    EXPECT_EQ(b->begins, 1);
    EXPECT_TRUE(b->get_IsActive());
    StepTo(4.9f);
    EXPECT_TRUE(b->get_IsActive());
    StepTo(5.1f);
    EXPECT_FALSE(b->get_IsActive());
    EXPECT_EQ(b->ends, 1);
    StepTo(6.9f);
    EXPECT_EQ(b->coolDownsOver, 0);
    // The timer keeps running, so the base condition stays false and the cool-down repeats.
    StepTo(8.0f);
    EXPECT_NEAR(b->coolDownsOver, 60, 2);
    EXPECT_EQ(b->begins, 1);
}

TEST_F(TimedBehaviourTest, ModeOneTogglesOnFiringButNotAgainWithinTheCoolDown) {
    auto b = std::make_shared<CountingBehaviour>(4);
    b->Mode = TimedBehaviour::kToggleMode;
    list->Add(b);
    b->fire = true;
    Step();
    EXPECT_TRUE(b->get_IsActive());
    b->fire = true;
    Step();
    EXPECT_FALSE(b->get_IsActive());
    EXPECT_EQ(b->ends, 1);
    // Ended a frame after it began: the timer still runs, so it does not begin again.
    b->fire = true;
    Step();
    EXPECT_FALSE(b->get_IsActive());
    EXPECT_EQ(b->begins, 1);
    StepTo(2.2f);
    b->fire = true;
    Step();
    EXPECT_TRUE(b->get_IsActive());
    EXPECT_EQ(b->begins, 2);
}

TEST_F(TimedBehaviourTest, TheListTicksInOrderAndAnswersById) {
    std::vector<int> ticks;
    auto first = std::make_shared<CountingBehaviour>(7, &ticks);
    auto second = std::make_shared<CountingBehaviour>(8, &ticks);
    second->Mode = TimedBehaviour::kToggleMode;
    list->Add(first);
    list->Add(second);
    ASSERT_EQ(list->get_Behaviours().size(), 3u);  // the list's own toggle first
    Step();
    EXPECT_EQ(ticks, (std::vector<int>{7, 8}));
    EXPECT_TRUE(list->IsActiveById(7));
    EXPECT_FALSE(list->IsActiveById(8));
    EXPECT_FALSE(list->IsActiveById(0));  // the toggle never fires by itself
    EXPECT_FALSE(list->IsActiveById(99));
}

TEST_F(TimedBehaviourTest, TheToggleIsBegunAndEndedByItsOwner) {
    ToggleBehaviour toggle;
    const Ref<GameObject> owner = list->gameObject();
    EXPECT_TRUE(toggle.IsTimerStopped());
    toggle.Begin();
    EXPECT_TRUE(toggle.get_IsActive());
    EXPECT_FALSE(toggle.IsTimerStopped());
    toggle.Tick(owner);
    EXPECT_TRUE(toggle.get_IsActive());
    toggle.Cancel();
    EXPECT_FALSE(toggle.get_IsActive());
    StepTo(2.1f);
    toggle.Tick(owner);
    EXPECT_TRUE(toggle.IsTimerStopped());
}
