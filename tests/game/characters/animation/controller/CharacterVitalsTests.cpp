// The controller hears its character's PlayerHealth from its start until it is destroyed.
#include <gtest/gtest.h>

#include <string>

#include "CharacterTestSupport.h"
#include "game/characters/vitals/Health.h"

using namespace chartest;

namespace {

// A controller that is always under water.
class DivingCharacter : public TestCharacter {
    ENGINE_COMPONENT(DivingCharacter, TestCharacter)
public:
    bool IsUnderwater() override { return true; }
};

class CharacterVitalsTest : public ControllerTest {
protected:
    // A diving character (the test controller has the dive and sink bools).
    Ref<DivingCharacter> MakeDiver() {
        // Components are added before SetActive(true), with the health ahead of the controller, so
        // the controller finds a PlayerHealth on its object when it starts. The step then lets it
        // run before a test sends a hit.
        const Ref<GameObject> go = MakeBody(Vector3(0, kRadius * 0.1f, 0), true, "Diver");
        health = go->AddComponent<PlayerHealth>();
        const Ref<DivingCharacter> diver = go->AddComponent<DivingCharacter>();
        diver->Input();
        go->SetActive(true);
        Step();
        return diver;
    }
    // Raises the event directly, so a test chooses the ratio and type without working through real
    // damage. The args live on the stack and are valid only during the call.
    void Hit(float healthRatio, int type) {
        PlayerHealthEventArgs args(0.5f, type, healthRatio);
        health->Damaged(health.get(), &args);
    }
    Ref<PlayerHealth> health;
};

TEST_F(CharacterVitalsTest, AHitThatEmptiesThePoolUnderWaterSendsASwimmerDown) {
    const Ref<DivingCharacter> diver = MakeDiver();
    ASSERT_EQ(diver->get_Health(), health);
    const Ref<Animator> animator = diver->GetComponent<Animator>();
    struct Case {
        const char* name;
        bool swimming, overridden;
        float ratio;
        int type;
        bool dives;
    };
    // Each of the first four cases breaks one condition: ratio 0, type 3, swimming, or motor
    // overridden. The drowning case has to come last, because Dive and Sink are not reset between
    // cases and would make a later false case fail.
    for (const Case& c : {Case{"health left", true, true, 0.2f, 3, false}, Case{"another type", true, true, 0.0f, 6, false},
                          Case{"not swimming", false, true, 0.0f, 3, false}, Case{"motor free", true, false, 0.0f, 3, false},
                          Case{"drowned", true, true, 0.0f, 3, true}}) {
        diver->Water().swimEnabled = c.swimming;
        diver->IsMotorOverridden = c.overridden;
        Hit(c.ratio, c.type);
        EXPECT_EQ(animator->GetBool("Dive"), c.dives) << c.name;
        EXPECT_EQ(animator->GetBool("Sink"), c.dives) << c.name;
    }
}

TEST_F(CharacterVitalsTest, ADestroyedControllerNoLongerListens) {
    const Ref<DivingCharacter> diver = MakeDiver();
    EXPECT_TRUE(static_cast<bool>(health->Damaged));
    Object::DestroyImmediate(diver);
    // An empty Damaged event shows that the controller was its only listener and removed itself.
    // The health component lives on, so the hit below calls an event without listeners.
    EXPECT_FALSE(static_cast<bool>(health->Damaged));
    EXPECT_NO_THROW(Hit(0.0f, 3));
}

}  // namespace
