// The demo's gate scene: once the gate is open its timeline plays, and the timeline's entries,
// heard by the scene's graph, slide the cinematic bars in and out again and have the girl say a
// line whose SubRip subtitles show in the subtitle label in time.
#include <gtest/gtest.h>

#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/level/DemoLevelSupport.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/presentation/cinematics/CinematicTimelineObject.h"
#include "game/state/GameStateVariables.h"
#include "kits/widgets/WidgetDrawList.h"

#include <algorithm>

namespace {

using namespace game;
using engine::SideView;

class DemoCinematicTest : public demotest::DemoLevelTest {
protected:
    // Every seventh pixel of the row is the bars' black.
    static bool Painted(const std::string& text) {
        kits::widgets::WidgetDrawList::Rebuild();
        const std::vector<std::string> texts = kits::widgets::WidgetDrawList::Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A row of the cameras' picture (the interface painted over it may cover a bar).
    static bool RowIsBlack(int y) {
        SideView::set_uiLayer(false);
        const SideView::Image& image = SideView::Render(1024, 576);
        SideView::set_uiLayer(true);
        for (int x = 0; x < image.width; x += 7)
            if (image.GetPixel(x, y) != Color32(0, 0, 0, 255)) return false;
        return true;
    }
};

TEST_F(DemoCinematicTest, TheGateSceneSlidesTheCinematicBarsInAndOut) {
    engine::DeviceProfile screen = engine::DeviceProfile::Desktop();
    screen.screenWidth = 1024;
    screen.screenHeight = 576;
    engine::SystemInfo::SetProfile(screen);
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Step(10);
    const Ref<CinematicBars> bars = GameObject::Find("Cinematic Bars")->GetComponent<CinematicBars>();
    const Ref<CinematicTimelineObject> timeline = GameObject::Find("Gate Timeline")->GetComponent<CinematicTimelineObject>();
    ASSERT_TRUE(bars.IsSet());
    EXPECT_FALSE(bars->get_Visible());
    EXPECT_FALSE(RowIsBlack(2)) << "no bars in play";

    GameStateVariables::FindInRoot()->SetInt("gate.open", 1, false);
    for (int i = 0; i < 600 && !timeline->get_IsPlaying(); ++i) Step();
    ASSERT_TRUE(timeline->get_IsPlaying());
    // The line starts at 0.3 s: its first subtitle until 1.2 s into it, then the second.
    Step(40);
    EXPECT_TRUE(Painted("It opened for us."));
    Step(20);  // the bars' 0.6 s slide is over
    EXPECT_TRUE(bars->get_Visible());
    EXPECT_TRUE(GameManager::get_Instance()->get_OverlayShown());
    // A fifth of the half-height at the top: 57.6 of 576 pixels.
    for (int y : {1, 54}) EXPECT_TRUE(RowIsBlack(y)) << "top bar, row " << y;
    for (int y : {575, 576 - 55}) EXPECT_TRUE(RowIsBlack(y)) << "bottom bar, row " << y;
    EXPECT_FALSE(RowIsBlack(62)) << "below the top bar";

    Step(40);
    EXPECT_TRUE(Painted("Come on, the path goes on."));
    EXPECT_FALSE(Painted("It opened for us."));
    Step(110);  // the second entry at 2.5 s, then the slide out
    EXPECT_FALSE(Painted("Come on, the path goes on.")) << "the line is over";
    EXPECT_FALSE(bars->get_Visible());
    EXPECT_FALSE(RowIsBlack(1));
    EXPECT_FALSE(GameManager::get_Instance()->get_OverlayShown()) << "cleared at the end of the hide";
}

}  // namespace

