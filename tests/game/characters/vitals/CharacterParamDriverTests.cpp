// The listed animator states: one reset state per listed name on layer 0, by index.
#include "game/characters/vitals/CharacterParamDriver.h"

#include <gtest/gtest.h>

#include "../animation/controller/CharacterTestSupport.h"
#include "engine/animation/Animator.h"

using namespace chartest;

namespace {

class CharacterParamDriverTest : public ControllerTest {
protected:
    // The states layer 0 holds under the names' hashes.
    static AnimStateBase* Find(const Character& c, const std::string& name) {
        // A controller may have no layer maps at all, so the list is checked before maps[0] is
        // read and the answer is then null, the same as for an unknown name.
        const auto& maps = c.controller->get_LayerMaps();
        return maps.empty() ? nullptr : maps[0]->Find(Animator::StringToHash(name));
    }
};

}  // namespace

TEST_F(CharacterParamDriverTest, AnEmptyListRegistersNothing) {
    Character c = Standing();
    const Ref<CharacterParamDriver> driver = c.go->AddComponent<CharacterParamDriver>();
    EXPECT_NO_THROW(driver->ApplyAll(c.controller.get()));
    EXPECT_EQ(Find(c, "Wave"), nullptr);
    // Only placeholders: nothing, not even with no animation to register on.
    driver->stateNames = {CharacterParamDriver::kPlaceholder};
    EXPECT_NO_THROW(driver->ApplyAll(nullptr));
    driver->stateNames = {"Wave"};
    // One real name is enough to make the controller needed: the same null that the placeholder
    // list got past now throws.
    EXPECT_THROW(driver->ApplyAll(nullptr), NullReferenceException);
}

TEST_F(CharacterParamDriverTest, TwoNamesGiveTwoStatesEachOnItsOwnHashAndAPlaceholderKeepsItsIndex) {
    Character c = Standing();
    const Ref<CharacterParamDriver> driver = c.go->AddComponent<CharacterParamDriver>();
    driver->stateNames = {"Wave", CharacterParamDriver::kPlaceholder, "Stretch"};
    driver->ApplyAll(c.controller.get());
    AnimStateBase* wave = Find(c, "Wave");
    AnimStateBase* stretch = Find(c, "Stretch");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(stretch, nullptr);
    // Null checks alone would pass if both hashes led to one shared state, so the two pointers are
    // compared as well.
    EXPECT_NE(wave, stretch);
    EXPECT_EQ(Find(c, CharacterParamDriver::kPlaceholder), nullptr);
    // The placeholder at index 1 registers no state but still takes up its place, so "Stretch"
    // answers at index 2 and not at 1.
    EXPECT_EQ(driver->GetStateHash(2), Animator::StringToHash("Stretch"));
    EXPECT_NE(dynamic_cast<ParamResetState*>(wave), nullptr);
}
