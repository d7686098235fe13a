// The presenter and its button, the near-plane effect's placement and lifetime, and the capture
// key's PNG in the data folder.
#include "game/fx/quality/CameraRenderComponents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QualityTestSupport.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GuiEvent.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Application.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SideView.h"
#include "game/core/GameRoot.h"
#include "game/fx/quality/DialogTestVariant.h"
#include "game/input/InputWrapper.h"

namespace {

using namespace game;
using engine::Camera;
using engine::Color32;
using engine::GameObject;
using engine::Graphics;
using engine::Ref;
using engine::SideView;
using engine::Vector3;
using qualitytest::QualityTest;

// Runs camera components through whole frames and checks their results in rendered pixels,
// particle state and files on disk. The presenter tests use two cameras, one that fills a texture
// and one that shows it; the near-plane tests move an anchor and follow the effect spawned for it;
// the capture tests press a key and read back the PNG. Changes made through flags, mouse events or
// keys take effect in the next Step, so each is followed by one before its result is checked. The
// capture clock and the input block are shared state and must be put back at the end of a test.
class CameraRenderComponentsTest : public QualityTest {
protected:
    Ref<Camera> MakeCamera(const std::string& name, const engine::Color& background, float depth) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->set_position({0, 0, -10});
        Ref<Camera> camera = go->AddComponent<Camera>();
        camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
        camera->set_backgroundColor(background);
        camera->set_depth(depth);
        return camera;
    }
};

// A scene camera draws red into its texture; the screen camera's presenter lays it over the
// black screen, darkened through its material until the button turns that off.
TEST_F(CameraRenderComponentsTest, ThePresenterShowsTheTextureAndItsButtonSwitchesTheMaterial) {
    const Ref<Camera> screen = MakeCamera("Screen", engine::Color::black, 1);
    const Ref<OpaqueFxDummy> presenter = screen->gameObject()->AddComponent<OpaqueFxDummy>();
    presenter->material =
        engine::Object::CreateObject<engine::Material>(engine::Shader::Find("Hidden/ColorGrading"));
    presenter->material->SetColor("_Tint", engine::Color(0.5f, 0.5f, 0.5f, 1));
    // The lower depth makes this camera draw before the screen camera at depth 1, so the texture
    // is filled by the time the presenter shows it.
    const Ref<Camera> scene = MakeCamera("Scene", engine::Color::red, 0);
    const Ref<CameraRenderTarget> target = scene->gameObject()->AddComponent<CameraRenderTarget>();
    target->presenter = presenter;
    Step(1);
    // The test sets only the presenter link. The texture, at the screen's width, and both
    // references to it are made during the step.
    ASSERT_TRUE(target->targetTexture);
    EXPECT_EQ(target->targetTexture->width(), engine::Screen::width());
    EXPECT_TRUE(scene->targetTexture() == target->targetTexture);
    EXPECT_TRUE(presenter->sourceTexture == target->targetTexture);
    const Color32 tinted = SideView::Render(64, 36).GetPixel(32, 18);
    // Full red times the tint of 0.5 is about 128. The pixel at (32, 18) is the centre of the 64 x
    // 36 picture.
    EXPECT_NEAR(tinted.r, 128, 3) << "red, darkened through the material";
    EXPECT_EQ(tinted.g, 0);
    // The button: at (5, 5), 128 by 64.
    bool drawn = false;
    for (const engine::GuiDrawCommand& c : engine::GUI::DrawCommands())
        if (c.kind == engine::GuiDrawCommand::Kind::Text && c.text == OpaqueFxDummy::kButtonLabel) drawn = true;
    EXPECT_TRUE(drawn);
    // The button covers x 5 to 133 and y 5 to 69, so (70, 37) is near its middle. Both the press
    // and the release are queued before the step that handles them.
    engine::GuiInput::PushMouse(engine::EventType::MouseDown, 70, 37);
    engine::GuiInput::PushMouse(engine::EventType::MouseUp, 70, 37);
    Step(1);
    EXPECT_FALSE(presenter->useMaterial);
    // Old blits are dropped so that the last one in the list belongs to the render just below.
    Graphics::ClearBlits();
    EXPECT_EQ(SideView::Render(64, 36).GetPixel(32, 18), Color32(255, 0, 0, 255)) << "a plain copy";
    ASSERT_FALSE(Graphics::blits().empty());
    EXPECT_FALSE(Graphics::blits().back().material.IsSet());
    EXPECT_GT(presenter->sourceTexture->discardCount(), 0);
    // A click outside the button leaves it.
    engine::GuiInput::PushMouse(engine::EventType::MouseDown, 140, 37);
    engine::GuiInput::PushMouse(engine::EventType::MouseUp, 140, 37);
    Step(1);
    // 140 is past the button's right edge at 133. Had the click counted, the switch would have
    // turned the material back on.
    EXPECT_FALSE(presenter->useMaterial);
}

class NearPlaneTest : public CameraRenderComponentsTest {
protected:
    Ref<Camera> camera;
    Ref<GameObject> anchor;
    Ref<CameraNearPlaneEffect> effect;
    void SetUp() override {
        CameraRenderComponentsTest::SetUp();
        camera = MakeCamera("Main Camera", engine::Color::black, 0);
        camera->gameObject()->set_tag("MainCamera");
        anchor = GameObject::Create("Anchor");
        Ref<GameObject> prefab = GameObject::Create("Sparks");
        Ref<engine::ParticleSystem> system = prefab->AddComponent<engine::ParticleSystem>();
        // A short run that does not loop, so the effect can finish by itself within the lifetime
        // test.
        system->set_loop(false);
        system->set_duration(0.5f);
        system->set_startLifetime(0.1f);
        // The prefab is inactive, so an instance has to be switched on by the effect; the tests
        // check activeSelf for that.
        prefab->SetActive(false);
        effect = GameObject::Create("Near plane")->AddComponent<CameraNearPlaneEffect>();
        effect->effectPrefab = system;
        effect->anchor = anchor->transform();
    }
    // Where the effect goes for an anchor at a.
    Vector3 Expected(const Vector3& a) const {
        const Vector3 c = camera->transform()->position();
        const Vector3 dir = (c - a).normalized();
        const float limit = c.z + camera->nearClipPlane() * 1.1f;
        Vector3 p = a + dir * effect->distance;
        // The first case ends here: 2 units from z 5 towards the camera is about z 3, well ahead
        // of the limit of -10 + 0.33 = -9.67. The two close anchors would land behind the camera
        // and go on to the second formula.
        if (p.z >= limit) return p;
        // Vector3::Angle answers in degrees and std::cos takes radians.
        const float angle = Vector3::Angle(camera->transform()->forward(), -dir) * engine::Mathf::Deg2Rad;
        return c + dir * (angle != 0.0f ? limit / std::cos(angle) : limit);
    }
};

TEST_F(NearPlaneTest, TheEffectStaysInFrontOfTheNearPlane) {
    struct Case {
        const char* name;
        Vector3 anchor;
    };
    const Case cases[] = {{"far in front: 2 units towards the camera", {0.5f, 0.2f, 5.0f}},
                          {"straight in front and close: no cosine", {0.0f, 0.0f, -9.9f}},
                          {"off the axis and close: divided by the cosine", {1.0f, 0.0f, -9.5f}}};
    // Switched on once for all the cases, so the later ones also show that a running effect
    // follows its anchor.
    effect->SetActive(true);
    for (const Case& k : cases) {
        anchor->transform()->set_position(k.anchor);
        Step(1);
        ASSERT_TRUE(effect->effectInstance) << k.name;
        const Vector3 p = effect->effectInstance->transform()->position();
        const Vector3 e = Expected(k.anchor);
        EXPECT_NEAR(p.x, e.x, 1e-3f) << k.name;
        EXPECT_NEAR(p.y, e.y, 1e-3f) << k.name;
        EXPECT_NEAR(p.z, e.z, 1e-3f) << k.name;
        EXPECT_TRUE(effect->effectInstance->gameObject()->activeSelf());
        EXPECT_TRUE(effect->effectInstance->isPlaying());
    }
    EXPECT_NEAR(Expected({0, 0, -9.9f}).z, -10.0f - (-10.0f + 0.33f), 1e-4f) << "c + dir * limit, dir being -z";
    EXPECT_TRUE(effect->effectInstance->transform()->parent() == anchor->transform());
}

TEST_F(NearPlaneTest, SwitchedOffItStopsOnTheNextUpdateAndIdlesBeforeAnyInstance) {
    effect->SetActive(false);
    Step(1);
    // There is nothing to stop yet, so the component stays enabled; it only disables itself after
    // stopping an instance.
    EXPECT_TRUE(effect->enabled()) << "no instance yet: enabled and idle";
    EXPECT_FALSE(effect->effectInstance);
    effect->SetActive(true);
    Step(1);
    // Kept so that the second activation can be shown to use the same instance and not a new one.
    const Ref<engine::ParticleSystem> instance = effect->effectInstance;
    ASSERT_TRUE(instance);
    effect->SetActive(false);
    EXPECT_TRUE(instance->isPlaying()) << "until the next update";
    Step(1);
    EXPECT_FALSE(instance->isPlaying());
    EXPECT_FALSE(instance->gameObject()->activeSelf());
    EXPECT_FALSE(effect->enabled());
    // The next activation reuses it; a finished effect ends the same way.
    effect->SetActive(true);
    Step(1);
    EXPECT_TRUE(effect->effectInstance == instance);
    EXPECT_TRUE(instance->gameObject()->activeSelf());
    // Long enough for the half second of emission and the last particles of a tenth of a second to
    // run out, with nobody calling SetActive(false).
    Step(60);
    EXPECT_FALSE(instance->gameObject()->activeSelf());
    EXPECT_FALSE(effect->enabled());
}

TEST_F(NearPlaneTest, AMissingPrefabIsAMissingObjectError) {
    effect->effectPrefab = Ref<engine::ParticleSystem>();
    effect->SetActive(true);
    // EnsureInstance is called directly so that the exception reaches this check and is not raised
    // inside a step.
    EXPECT_THROW(effect->EnsureInstance(), engine::NullReferenceException);
}

// Reads the width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width is at byte 16 and the height at byte 20. The zero fill makes a file that
    // is too short read as missing bytes of 0, which fails the size comparison.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // The numbers are stored with the highest byte first. A width of 4096 is the bytes 0, 0, 16,
    // 0, and 16 << 8 gives 4096.
    auto be = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return {be(16), be(20)};
}

TEST_F(CameraRenderComponentsTest, TheCaptureKeyWritesALargePngIntoTheDataFolder) {
    GameRoot::get_Instance();
    engine::ScriptedInput& input = engine::ScriptedInput::Install();
    const Ref<Camera> camera = MakeCamera("Main Camera", engine::Color::red, 0);
    const Ref<ScreenshotCapture> capture = camera->gameObject()->AddComponent<ScreenshotCapture>();
    EXPECT_EQ(capture->captureWidth, 4096);
    EXPECT_EQ(capture->captureHeight, 2232);
    // The clock is frozen so that the key's capture and the direct one below get the same time
    // stamp, which forces the name clash to be handled.
    const auto fixed = std::chrono::system_clock::now();
    ScreenshotCapture::clock() = [fixed] { return fixed; };
    Step(1);
    const std::string folder = engine::Application::persistentDataPath();
    // The key is held over exactly one step and then released, so that one press gives one file.
    input.Press(engine::KeyCode::F9);
    Step(1);
    input.Release(engine::KeyCode::F9);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png") files.push_back(entry.path().string());
    ASSERT_EQ(files.size(), 1u) << testsupport::LoggedText(engine::LogType::Error)
                                << testsupport::LoggedText(engine::LogType::Exception);
    EXPECT_EQ(PngSize(files[0]), std::make_pair(4096, 2232));
    // The date and time: digits and hyphens to the millisecond.
    const std::string name = std::filesystem::path(files[0]).stem().string();
    const std::string stamp = name.substr(std::string(ScreenshotCapture::kNamePart).size());
    // A four-digit year, five two-digit fields and three digits of milliseconds make 17 digits,
    // and the six hyphens between them bring it to 23.
    EXPECT_EQ(stamp.size(), 23u) << stamp;
    EXPECT_EQ(stamp.find_first_not_of("0123456789-"), std::string::npos) << stamp;
    // A second capture at the same moment does not replace the first.
    capture->captureWidth = 64;
    capture->captureHeight = 32;
    const std::string second = capture->Capture();
    EXPECT_NE(second, files[0]);
    EXPECT_EQ(PngSize(second), std::make_pair(64, 32));
    EXPECT_EQ(PngSize(files[0]), std::make_pair(4096, 2232));
    // The clock is a static hook, so the frozen one would stay in place for later tests.
    ScreenshotCapture::clock() = [] { return std::chrono::system_clock::now(); };
    // Blocked input takes no capture.
    InputWrapper::SetInputBlocked(true);
    input.Press(engine::KeyCode::F9);
    Step(1);
    input.Release(engine::KeyCode::F9);
    InputWrapper::SetInputBlocked(false);
    int count = 0;
    // The comparison adds 1 for a PNG and 0 for anything else. The total of 2 is the key's capture
    // and the direct one; the blocked press added none.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) count += entry.path().extension() == ".png";
    EXPECT_EQ(count, 2);
}

TEST_F(CameraRenderComponentsTest, ACaptureWithoutACameraWritesNothing) {
    const Ref<ScreenshotCapture> capture = GameObject::Create("No camera")->AddComponent<ScreenshotCapture>();
    // The component sits on an object without a camera, and the call has to throw instead of
    // returning a path.
    EXPECT_THROW(capture->Capture(), engine::NullReferenceException);
}

}  // namespace

// Scenes name the dialog test's second type by its own name; it is the dialog test underneath.
TEST(DialogTestVariantTest, ScenesNameItAndItIsTheDialogTest) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find("DialogTestVariant");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsA(game::SubtitledClipPlayer::StaticType()));
    // The name has its own type record and is not a second name for the base type's, so a lookup
    // by name can tell the two apart.
    EXPECT_NE(type, &game::SubtitledClipPlayer::StaticType());
}
