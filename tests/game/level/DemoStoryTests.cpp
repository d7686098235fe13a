// The demo level's story graph: the music plays from the start; the first switch activates the
// level's checkpoint, whose trigger has the girl say a line with subtitles over ducked music.
#include <gtest/gtest.h>

#include <cmath>

#include "DemoLevelSupport.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2StoryEffects.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/Checkpoint.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/AudioObject.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/WidgetDrawList.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "support/RootServices.h"

using namespace engine;
using kits::audio::AudioController;

namespace {

constexpr int kPadJoinButton = 4;
constexpr int kPadSwitchButton = 3;

class DemoStoryTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(0));
        input->SetJoystickNames({"Pad"});
        Step(30);
        input->PressJoystickButton(1, kPadJoinButton);
        Step();
        input->ReleaseJoystickButton(1, kPadJoinButton);
        Step();
    }
    void PressSwitch() {
        input->PressJoystickButton(1, kPadSwitchButton);
        Step();
        input->ReleaseJoystickButton(1, kPadSwitchButton);
        Step();
    }
    static float MusicAttenuation() { return AudioController::GetCategoryAttenuation("Music"); }
};

TEST_F(DemoStoryTest, MusicFromTheStartAndTheFirstSwitchSpeaksOverDuckedMusic) {
    const Ref<kits::audio::AudioObject> music = AudioController::GetCurrentMusic();
    ASSERT_TRUE(music) << "the level's music plays from the start";
    EXPECT_EQ(music->audioID(), "music_demo");
    EXPECT_FALSE(game::Checkpoint::GetCurrent());
    for (const char* category : game::CES2PlayDialogEffect::kDuckedCategories)
        EXPECT_TRUE(AudioController::GetCategory(category)) << category << " is in the shipped table";

    PressSwitch();
    const Ref<GameObject> checkpoint = GameObject::Find("Level Checkpoint");
    ASSERT_TRUE(StepUntil([&] { return game::Checkpoint::GetCurrent() == checkpoint->GetComponent<game::Checkpoint>(); }, 30))
        << "the first switch activates the level's checkpoint";

    game::DialogManager* dialog = testsupport::RootManager<game::DialogManager>();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(dialog->get_Voice()); }, 30)) << "the checkpoint's trigger plays the line";
    EXPECT_EQ(dialog->get_Voice()->audioID(), "vo_girl_checkpoint");
    ASSERT_EQ(dialog->get_Entries().size(), 1u);
    EXPECT_EQ(dialog->get_Entries()[0].Text, "We can rest by the lantern stone.");
    EXPECT_EQ(dialog->get_Entries()[0].EndMs, 2500);
    // The line shows in the subtitle label the interface handed over, along the screen's bottom.
    const auto painted = [] { return kits::widgets::WidgetDrawList::Find("Subtitle Text"); };
    ASSERT_TRUE(StepUntil(
        [&] {
            kits::widgets::WidgetDrawList::Rebuild();
            return painted() != nullptr && painted()->text == "We can rest by the lantern stone.";
        },
        60))
        << "the girl's line is painted";
    EXPECT_LT(painted()->rect.yMax(), float(Screen::height()) * 0.25f);
    EXPECT_GE(painted()->rect.y, 0.0f);
    EXPECT_TRUE(StepUntil([] { return std::abs(MusicAttenuation() - 0.6f) < 1e-4f; }, 30)) << "ducked under the line";
    EXPECT_TRUE(AudioController::GetCurrentMusic() == music) << "the music plays on under the line";

    // The line ends and the music comes back; a second switch says nothing more.
    EXPECT_TRUE(StepUntil([] { return MusicAttenuation() == 0.0f; }, 5 * 60));
    EXPECT_FALSE(dialog->get_Voice());
    PressSwitch();
    Step(30);
    EXPECT_FALSE(dialog->get_Voice());
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0) << testsupport::LoggedText(LogType::Error);
}

// On a screen taller than 16:9 the subtitles rise: at 1024 x 768 by 48 units (the screen's height
// times a quarter, halved, halved again), 64 pixels at that height, over the 24 units the
// content gives; at 16:9 they stay.
class DemoSubtitlePlaceTest : public demotest::DemoLevelTest {};

TEST_F(DemoSubtitlePlaceTest, SubtitlesRiseOnScreensTallerThanSixteenByNine) {
    struct Case {
        int width, height, offset;
    };
    for (const Case c : {Case{1024, 576, 0}, Case{1920, 1080, 0}, Case{2560, 1080, 0}, Case{1024, 768, 48}, Case{768, 1024, 148}})
        EXPECT_EQ(game::InGameUIManager::SubtitleOffset(c.width, c.height), c.offset) << c.width << "x" << c.height;

    DeviceProfile screen = DeviceProfile::Desktop();
    screen.screenWidth = 1024;
    screen.screenHeight = 768;
    SystemInfo::SetProfile(screen);
    ASSERT_TRUE(SceneManager::LoadLevelNow(0));
    Step(2);
    const Ref<kits::widgets::UILabel> label = testsupport::RootComponent<game::InGameUIManager>()->subtitleLabel;
    ASSERT_TRUE(label);
    EXPECT_TRUE(testsupport::RootManager<game::DialogManager>()->get_Label() == label) << "handed over at wake";
    label->set_text("A line");
    Step();
    kits::widgets::WidgetDrawList::Rebuild();
    const kits::widgets::WidgetDrawCommand* painted = kits::widgets::WidgetDrawList::Find("Subtitle Text");
    ASSERT_NE(painted, nullptr);
    const float k = 768.0f / 576.0f;
    // The label's box runs from 24 + 48 to 64 + 48 units; its text line sits inside it.
    EXPECT_GE(painted->rect.y, (24 + 48) * k - 1.0f);
    EXPECT_LE(painted->rect.yMax(), (64 + 48) * k + 1.0f);
}

}  // namespace
