#pragma once
// The demo level loaded with a pad joined, both characters looked up, and the camera letting
// them part: for tests that play one character away from the other.
#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/fox/FoxAnimController.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"

namespace demotest {

class DemoPairTest : public DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        JoinPad();
        LetThePairPart();
        girl = game::CharacterLookup::GetCharacterComponent<game::GirlAnimController>(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterComponent<game::FoxAnimController>(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
    }

    engine::Ref<game::GirlAnimController> girl;
    engine::Ref<game::FoxAnimController> fox;
};

}  // namespace demotest
