// The climb ground's west end: the flying spirit that fades in and materialises by the fox and
// fades out when it leaves, the lamp that lights at the zone clock's dusk, and the crate that
// breaks; what the player sees read from the picture where it shows.
#include <gtest/gtest.h>

#include "DemoPairPictureSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/fx/timeofday/TimeOfDayClock.h"
#include "game/fx/TimedAlphaMorpher.h"
#include "game/level/props/LevelProps.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "game/level/spirits/SpiritObject.h"

using namespace engine;
using namespace game;

namespace {

class DemoSpiritsTest : public demotest::DemoPairPictureTest {};

}  // namespace

TEST_F(DemoSpiritsTest, TheGladeSpiritShowsByTheFoxAndHidesWhenItLeaves) {
    const Ref<GameObject> go = GameObject::Find("Glade Spirit");
    ASSERT_TRUE(go);
    const Ref<SpiritObject> spirit = go->GetComponent<SpiritObject>();
    ASSERT_EQ(spirit->get_Anchors().size(), 1u);
    EXPECT_TRUE(spirit->get_Anchors()[0].SameHandle(fox->GetComponentInChildren<SpiritAnchor>())) << "the fox's anchor";
    EXPECT_FALSE(spirit->get_Visible()) << "away from the fox it has hidden";
    std::vector<int> kinds;
    spirit->SpiritEvent += SpiritObjectHandler::Handler([&kinds](SpiritObject*, SpiritEventArgs* a) { kinds.push_back(a->Code); });

    PutBoth(-37.6f, -38.6f);
    Step(150);
    EXPECT_TRUE(spirit->get_Visible());
    EXPECT_EQ(spirit->visualObject->GetComponent<TimedAlphaMorpher>()->get_Alpha(), 1.0f) << "faded in";
    EXPECT_TRUE(spirit->get_Dissolved());
    EXPECT_TRUE(spirit->solidObject->activeSelf()) << "materialised";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(SpiritEventKind::MaterializeStarted)), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(SpiritEventKind::Attached)), 1);
    // The glow and its heart are painted where the spirit floats.
    const SideView::Image shown = SideView::Render(kWidth, kHeight);
    const Color32 atSpirit = PixelAt(shown, go->transform()->position());
    spirit->visualObject->SetActive(false);
    spirit->solidObject->SetActive(false);
    const SideView::Image bare = SideView::Render(kWidth, kHeight);
    EXPECT_GT(Distance(atSpirit, PixelAt(bare, go->transform()->position())), 60) << "the spirit shows over the scenery";
    spirit->visualObject->SetActive(true);
    spirit->solidObject->SetActive(true);

    // The fox goes east: the spirit fades out and hides.
    PutBoth(-30.5f, -32.0f);
    Step(90);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(SpiritEventKind::FadeOutStarted)), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(SpiritEventKind::Hidden)), 1);
    EXPECT_FALSE(spirit->get_Visible());
    EXPECT_FALSE(spirit->visualObject->activeSelf());
    EXPECT_FALSE(spirit->solidObject->activeSelf());
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 0) << testsupport::LoggedText(LogType::Exception);
}

TEST_F(DemoSpiritsTest, TheLampLightsAtDuskAndTheCrateBreaksWhenTheGirlLeansOnIt) {
    const Ref<Transform> lampRoot = GameObject::Find("Night Lamp")->transform();
    const Ref<GameObject> light = lampRoot->Find("Lamp Light")->gameObject();
    const Ref<GameObject> keeper = lampRoot->Find("Lamp Keeper")->gameObject();
    const Ref<TimeOfDayClock> clock = GameObject::Find("Zone Clock")->GetComponent<TimeOfDayClock>();
    ASSERT_TRUE(light && keeper && clock);
    EXPECT_FALSE(light->activeSelf()) << "daytime: out";
    EXPECT_FALSE(keeper->activeSelf()) << "nobody came by yet";
    PutBoth(-39.9f, -38.6f);
    Step(60);
    ASSERT_TRUE(keeper->activeSelf()) << "the girl came by";
    ASSERT_TRUE(keeper->GetComponent<NightLamp>()->get_FadeTimer().IsStopped());
    const Vector3 lightAt = light->transform()->position();
    const Color32 byDay = PixelAt(SideView::Render(kWidth, kHeight), lightAt);
    // Dusk comes.
    clock->hour = clock->duskHour - 0.05f;
    Step(30);
    EXPECT_TRUE(light->activeSelf()) << "lit at dusk";
    const Color32 atDusk = PixelAt(SideView::Render(kWidth, kHeight), lightAt);
    EXPECT_GT(Distance(byDay, atDusk), 60) << "the light is painted";
    EXPECT_GT(atDusk.r, 200);

    // The girl has leant on the crate since she came: it cracked and gave way.
    const Ref<BreakableProp> crate = GameObject::Find("Crate Knocker")->GetComponent<BreakableProp>();
    EXPECT_TRUE(crate->get_Broken());
    EXPECT_FALSE(GameObject::Find("Breakable Crate"));
    EXPECT_TRUE(GameObject::Find("Crate Splinters"));
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}
