// The program's window under SDL's offscreen video driver: it shows the very picture a headless
// screenshot holds (scene and interface), and a resolution the game sets survives its event pump.
#include "Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SdlDevices.h"
#include "engine/audio/AudioMixerEngine.h"
#include "engine/io/TempDir.h"

#include "engine/gui/GUI.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/SideView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/core/Boot.h"
#include "game/core/ConsoleVariable.h"
#include "game/tools/console/DevConsole.h"
#include "support/EngineFixture.h"

// SDL's video drivers open system libraries (EGL and the like) that keep what they allocate
// until the process ends and are unloaded before the leak check runs, so it cannot even name
// them: this program, the window's alone, leaves the leak check out.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace engine;

// An image effect that counts its runs and paints its part of the picture magenta.
class CountingTint : public MonoBehaviour {
    ENGINE_COMPONENT(CountingTint, MonoBehaviour)
public:
    int runs = 0;

protected:
    void OnRenderImage(Ref<RenderTexture>, Ref<RenderTexture> destination) override {
        ++runs;
        if (destination) destination->Fill(Color(1, 0, 1, 1));
    }
};

class WindowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_RENDER_DRIVER", "software", 1);
        ::setenv("TANDEM_OFFSCREEN_WINDOW", "1", 1);
        EngineTest::SetUp();
        std::string error;
        window = app::Window::Open("Tandem window test", 320, 180, error);
        if (!window) GTEST_SKIP() << "no offscreen window: " << error;
    }
    void TearDown() override {
        window.reset();
        EngineTest::TearDown();
        ::unsetenv("TANDEM_OFFSCREEN_WINDOW");
    }
    // A camera that clears to a colour, a canvas panel and a line of text over it.
    void BuildScreen() {
        const Ref<Camera> cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
        const Ref<GameObject> canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        const Ref<RectTransform> root = canvasObject->GetComponent<RectTransform>();
        const Ref<GameObject> panel = GameObject::Create("Panel");
        panel->transform()->SetParent(root->transform(), false);
        const Ref<RectTransform> rt = panel->AddComponent<RectTransform>();
        rt->set_sizeDelta({160, 60});
        panel->AddComponent<Image>()->set_color(Color(0.9f, 0.5f, 0.1f, 0.8f));
        const Ref<GameObject> label = GameObject::Create("Label");
        label->transform()->SetParent(rt->transform(), false);
        label->AddComponent<RectTransform>()->set_sizeDelta({150, 40});
        const Ref<Text> text = label->AddComponent<Text>();
        text->set_text("Checkpoint");
        text->set_fontSize(18);
        text->set_color(Color::white);
    }

    // One frame as the program runs it: events, the step, the debug layer, the picture.
    void Frame() {
        ASSERT_TRUE(window->PumpEvents());
        Step();
        window->ApplyDebugLayer();
        window->Draw();
    }
    // F3 as SDL hands it to the window.
    static void PressF3() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F3;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // The window's pixels in the colour of the debug layer's renderer boxes.
    int DebugBoxPixels() {
        SideView::Image shot;
        if (!window->ReadPixels(shot)) return -1;
        const Color32 box(SideView::kRendererColor);
        int count = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const Color32 c = shot.GetPixel(x, y);
                count += std::abs(c.r - box.r) <= 2 && std::abs(c.g - box.g) <= 2 && std::abs(c.b - box.b) <= 2;
            }
        return count;
    }

    std::unique_ptr<app::Window> window;
};

TEST_F(WindowTest, AResolutionTheGameSetsSurvivesTheEventPumpAndSizesThePicture) {
    EXPECT_EQ(Screen::width(), 320);
    Step();
    // The game asks for 1280 x 720 in a frame; the window's next pumps keep it.
    Screen::SetResolution(1280, 720, false);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(window->PumpEvents());
        Step();
        window->Draw();
        EXPECT_EQ(Screen::width(), 1280) << i;
        EXPECT_EQ(Screen::height(), 720) << i;
    }
    EXPECT_EQ(SideView::LastImage().width, 1280);
    EXPECT_EQ(SideView::LastImage().height, 720);
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    SideView::Image shot;
    ASSERT_TRUE(window->ReadPixels(shot));
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);
}

TEST_F(WindowTest, TheWindowShowsThePictureAHeadlessScreenshotHolds) {
    BuildScreen();
    window->PumpEvents();
    Step();
    window->Draw();
    SideView::Image shot;
    ASSERT_TRUE(window->ReadPixels(shot));
    const SideView::Image headless = SideView::Render(Screen::width(), Screen::height());
    ASSERT_EQ(shot.width, headless.width);
    ASSERT_EQ(shot.height, headless.height);
    int differing = 0, panel = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const Color32 a = shot.GetPixel(x, y), b = headless.GetPixel(x, y);
            differing += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
            panel += a.r > 180 && a.g > 90 && a.g < 160 && a.b < 80;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(panel, 2000);  // the canvas panel is in the window's picture
}

// F12's screenshot goes with the player's data, written atomically, wherever the program was
// started from.
TEST_F(WindowTest, F12SavesTheScreenshotInThePlayersDataFolder) {
    engine::testing::TempDir dir;
    Application::SetDataDirectory(dir.str());
    BuildScreen();
    Step();
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = SDLK_F12;
    ASSERT_EQ(SDL_PushEvent(&press), 1);
    ASSERT_TRUE(window->PumpEvents());
    const std::string path = Path::Combine(Application::persistentDataPath(), app::Window::kScreenshotName);
    EXPECT_TRUE(File::Exists(path));
    EXPECT_FALSE(File::Exists(app::Window::kScreenshotName)) << "nothing in the working folder";
    Application::ResetForTests();
}

TEST_F(WindowTest, ACamerasImageEffectRunsOnceAFrameAndTheWindowShowsWhatItPaints) {
    const Ref<Camera> cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->set_clearFlags(CameraClearFlags::SolidColor);
    cam->set_backgroundColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
    const Ref<CountingTint> tint = cam->gameObject()->AddComponent<CountingTint>();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(tint->runs, 5) << "the picture's run alone: once a frame";
    SideView::Image shot;
    ASSERT_TRUE(window->ReadPixels(shot));
    EXPECT_EQ(shot.GetPixel(4, 4), Color32(255, 0, 255, 255));
    EXPECT_EQ(shot.GetPixel(shot.width / 2, shot.height / 2), Color32(255, 0, 255, 255));
}

TEST_F(WindowTest, F3sDebugLayerOutlastsARespawnedCharactersDeclarationOfItsSwitch) {
    game::Boot();
    ASSERT_NE(game::DevConsole::get_Instance(), nullptr);
    // As the program declares the switch.
    game::ConsoleVariable debugDraw(game::CharacterAnimBase::kDebugDrawVariable, 0);
    const Ref<Camera> cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->set_clearFlags(CameraClearFlags::SolidColor);
    cam->set_backgroundColor(Color(0.2f, 0.3f, 0.4f, 1.0f));
    GameObject::CreatePrimitive(PrimitiveType::Cube)->transform()->set_position({0, 0, 10});
    Frame();
    EXPECT_EQ(DebugBoxPixels(), 0) << "off until F3";
    PressF3();
    Frame();
    EXPECT_GT(DebugBoxPixels(), 0) << "F3 shows the cube's bounds";
    EXPECT_EQ(debugDraw.get_IntValue(), 1);
    // A respawn makes the characters anew, and each declares the switch again, which the
    // console's restricted mode takes back to its default.
    {
        const game::ConsoleVariable declaredAgain(game::CharacterAnimBase::kDebugDrawVariable, 0);
        ASSERT_EQ(declaredAgain.get_IntValue(), 0);
    }
    Frame();
    Frame();
    EXPECT_GT(DebugBoxPixels(), 0) << "the layer stays as F3 left it";
    EXPECT_EQ(debugDraw.get_IntValue(), 1) << "and the game's own debug drawing with it";
    PressF3();
    Frame();
    EXPECT_EQ(DebugBoxPixels(), 0) << "F3 again switches it off";
    EXPECT_EQ(debugDraw.get_IntValue(), 0);
}

TEST(WindowTextTest, SdlTtfGivesTheEnginesFacesAdvancesToTheWholePixel) {
    const FontChain& chain = FontChain::Get();
    if (!chain.HasFaces()) GTEST_SKIP() << "no face installed";
    ASSERT_EQ(TTF_Init(), 0);
    // SDL_ttf (FreeType) reports each character's advance in whole pixels; the engine's faces
    // keep the fraction, so each may differ by the rounding alone.
    for (const int size : {14, 20, 32}) {
        TTF_Font* font = TTF_OpenFont(chain.primary()->path().c_str(), size);
        ASSERT_NE(font, nullptr);
        TTF_SetFontHinting(font, TTF_HINTING_NONE);
        for (const uint32_t cp : FontChain::CodePoints("Take the lantern to the old mill, Wren. Déjà vu?")) {
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            ASSERT_EQ(TTF_GlyphMetrics(font, Uint16(cp), &minx, &maxx, &miny, &maxy, &advance), 0);
            EXPECT_NEAR(chain.primary()->Advance(cp) * float(size), float(advance), 1.0f) << "U+" << std::hex << cp << " at " << size;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// Looking for an audio device writes nothing of ALSA's own to the terminal (on a machine
// without a sound card it would write a dozen lines); what SDL says goes to the engine's log.
TEST(SdlAudioTest, OpeningTheAudioLeavesNoAlsaLinesOnTheTerminal) {
    engine::testing::TempDir temp;
    const std::string path = temp.str() + "/stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* capture = std::fopen(path.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), 2);
    app::InstallSdlAudio();
    engine::AudioMixerEngine::SetOutput(nullptr);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(capture);
    std::ifstream in(path);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str().find("ALSA lib"), std::string::npos) << written.str();
}

}  // namespace
