// The girl and the fox standing on one spot of the demo, one over the other in the picture: the
// played one is drawn whole in front (each probe where both are drawn shows the played one's
// pixel), never the two interleaved pixel by pixel; after a switch the other way round.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DemoLevelSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

using namespace engine;

namespace {

constexpr int kWidth = 320, kHeight = 180;
constexpr int kPadSwitchButton = 3;  // pad Y: the switch action

int Difference(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class DemoDrawOrderTest : public demotest::DemoLevelTest {
protected:
    // The picture with these objects' renderers hidden.
    static SideView::Image Without(const std::vector<Ref<GameObject>>& hidden) {
        std::vector<Ref<Renderer>> off;
        for (const Ref<GameObject>& go : hidden)
            for (const Ref<Renderer>& r : go->GetComponentsInChildren<Renderer>(false))
                if (r->enabled()) {
                    r->set_enabled(false);
                    off.push_back(r);
                }
        SideView::Image img = SideView::Render(kWidth, kHeight);
        for (const Ref<Renderer>& r : off) r->set_enabled(true);
        return img;
    }
    // Over the pixels where both are drawn: how many show the front one's pixel, and how many
    // do not.
    struct Overlap {
        int fromFront = 0, other = 0;
    };
    static Overlap Probe(const Ref<GameObject>& front, const Ref<GameObject>& back) {
        const SideView::Image all = SideView::Render(kWidth, kHeight);
        const SideView::Image frontAlone = Without({back}), backAlone = Without({front}), neither = Without({front, back});
        Overlap o;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color32 bare = neither.GetPixel(x, y), f = frontAlone.GetPixel(x, y), b = backAlone.GetPixel(x, y);
                if (Difference(f, bare) <= 30 || Difference(b, bare) <= 30 || Difference(f, b) <= 30) continue;
                if (Difference(all.GetPixel(x, y), f) <= 8) ++o.fromFront;
                else ++o.other;
            }
        return o;
    }
};

TEST_F(DemoDrawOrderTest, ThePlayedCharacterIsDrawnWholeInFrontOfTheOtherOnOneSpot) {
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    JoinPad();
    LetThePairPart();
    const Ref<GameObject> girl = game::CharacterLookup::GetCharacterObject(game::CharacterId::Girl);
    const Ref<GameObject> fox = game::CharacterLookup::GetCharacterObject(game::CharacterId::Fox);
    const Ref<game::GameManager> manager = game::GameRoot::Find<game::GameManager>();
    ASSERT_TRUE(girl && fox && manager);
    const Vector3 spot = girl->transform()->position();
    // Both held on the one spot while the camera frames them (and a switch's glow dies away).
    const auto holdTogether = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            PlaceCharacter(girl, spot);
            PlaceCharacter(fox, spot);
            Step();
        }
    };
    struct Case {
        const char* played;
        Ref<GameObject> front, back;
    } cases[] = {{"the girl", girl, fox}, {"the fox", fox, girl}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.played);
        if (manager->GetActiveCharacter() != k.front) TapPadButton(kPadSwitchButton);
        ASSERT_TRUE(manager->GetActiveCharacter() == k.front);
        holdTogether(150);
        const Overlap o = Probe(k.front, k.back);
        EXPECT_GT(o.fromFront, 40) << "where both are drawn";
        EXPECT_EQ(o.other, 0) << "pixels of the other one among the played one's (of " << o.fromFront << ")";
        demotest::DumpPicture(std::string("draw-order-") + (k.front == girl ? "girl" : "fox"), SideView::Render(kWidth, kHeight));
    }
    // The girl played again, as the demo starts (the game manager outlives the level).
    TapPadButton(kPadSwitchButton);
    EXPECT_TRUE(manager->GetActiveCharacter() == girl);
    EXPECT_EQ(Debug::CountOf(LogType::Error) + Debug::CountOf(LogType::Exception), 0);
}

}  // namespace
