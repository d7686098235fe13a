#pragma once
// Demo tests that put the girl and the fox down somewhere on the level's floor and read the
// picture where a world point lands.
#include <cstdlib>

#include "DemoLevelSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"

namespace demotest {

class DemoPairPictureTest : public DemoLevelTest {
protected:
    static constexpr int kWidth = 320, kHeight = 180;
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
        Step(90);
        girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
        fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
        LetThePairPart();
    }
    void PutBoth(float girlX, float foxX) {
        PlaceCharacter(girl, engine::Vector3(girlX, -0.45f, 0));
        PlaceCharacter(fox, engine::Vector3(foxX, -0.45f, 0));
    }
    // The picture's colour where a world point lands.
    static engine::Color32 PixelAt(const engine::SideView::Image& img, const engine::Vector3& p) {
        const engine::Vector3 v = engine::Camera::main()->WorldToViewportPoint(p);
        return img.GetPixel(int(v.x * float(kWidth)), int((1.0f - v.y) * float(kHeight)));
    }
    static int Distance(engine::Color32 a, engine::Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    engine::Ref<engine::GameObject> girl, fox;
};

}  // namespace demotest
