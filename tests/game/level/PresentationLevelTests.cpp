// The camera and presentation level: the girl walks east past its stations; each shows its sign
// while she stands at it, and what it shows is read from the picture and the cameras: the corner
// picture framing the pair by itself, the lantern pulling the framing camera, the dusk overlay,
// the free-look picture, the lights on their spline paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "DemoLevelSupport.h"
#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SideView.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "game/ces/CES2NodeReference.h"
#include "game/ces/CES2Object.h"
#include "game/ces/CES2Types.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/GameManager.h"
#include "game/core/PlayState.h"
#include "game/presentation/camera/CameraFrustumHelper.h"
#include "game/presentation/camera/CameraUtilities.h"
#include "game/presentation/camera/FollowCamera.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/presentation/cinematics/PresentationComponents.h"
#include "kits/audio/AudioController.h"
#include "kits/audio/AudioObject.h"
#include "game/state/ZoneManager.h"
#include "game/triggers/LevelLogicTriggers.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kPresentation = 6;
constexpr float kFeet = -0.47f;

class PresentationLevelTest : public demotest::DemoLevelTest {
protected:
    void SetUp() override {
        DemoLevelTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadLevelNow(kPresentation));
        Step(10);
        girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
        fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
        ASSERT_TRUE(girl && fox);
        main = Find("Main Camera")->GetComponent<Camera>();
        ASSERT_TRUE(main);
    }
    static Ref<GameObject> Find(const std::string& name) {
        const Ref<GameObject> go = GameObject::Find(name);
        EXPECT_TRUE(go) << "the level has no \"" << name << "\"";
        return go;
    }
    // An object under a root, found whether it is active or not ("Overlay Camera/Sign Band").
    static Ref<GameObject> Under(const std::string& root, const std::string& path) {
        const Ref<GameObject> top = Find(root);
        const Ref<Transform> t = top ? top->transform()->Find(path) : Ref<Transform>();
        EXPECT_TRUE(t) << "\"" << root << "\" has no \"" << path << "\"";
        return t ? t->gameObject() : Ref<GameObject>();
    }
    // Both characters put down at x, the fox a little behind the girl.
    void PlacePair(float x) {
        PlaceCharacter(girl, Vector3(x, kFeet, 0.0f));
        PlaceCharacter(fox, Vector3(x - 1.2f, kFeet, 0.0f));
    }
    static bool CanvasPainted(const std::string& text) {
        for (const CanvasDrawCommand& c : CanvasDrawList::Build())
            if (c.text == text && c.color.a > 0.5f) return true;
        return false;
    }
    static Color32 ScreenPixel(float u, float v) {
        const SideView::Image& img = SideView::Render(320, 180);
        return img.GetPixel(static_cast<int>(u * 319), static_cast<int>(v * 179));
    }

    Ref<GameObject> girl, fox;
    Ref<Camera> main;
};

// Each station's sign, over the band, while the girl stands there; none once she has left.
TEST_F(PresentationLevelTest, EveryStationShowsItsSignWhileTheGirlStandsThere) {
    struct Station {
        float x, away;  // at the station, and between it and the next
        const char* sign;
    };
    const Station stations[] = {
        {-3.0f, 3.0f, "The small picture frames the girl and the fox by itself, and leads where they walk."},
        {9.0f, 15.0f, "Near the lantern the camera leans towards it and widens its frame."},
        {20.0f, 25.0f, "Here a dusk tint fades over the picture, and fades again as she walks on."},
        {30.0f, 35.0f, "Turn the small picture on the left with the right stick or the mouse."},
        {40.0f, 47.5f, "Two lights ride their spline paths in time with their sparks."},
    };
    const Ref<GameObject> band = Under("Main Camera", "Overlay Camera/Sign Band");
    for (const Station& s : stations) {
        PlacePair(s.x);
        Step(90);  // the framing camera catches up for the picture
        EXPECT_TRUE(CanvasPainted(s.sign)) << s.sign;
        demotest::DumpPicture("presentation-station-" + std::to_string(static_cast<int>(s.x)), SideView::Render(640, 360));
        EXPECT_TRUE(band->activeInHierarchy()) << s.sign;
        for (const Station& other : stations)
            if (other.sign != s.sign) EXPECT_FALSE(CanvasPainted(other.sign)) << "at " << s.x << ": " << other.sign;
        PlacePair(s.away);
        Step(10);
        EXPECT_FALSE(CanvasPainted(s.sign)) << "after leaving: " << s.sign;
        EXPECT_FALSE(band->activeInHierarchy()) << "after leaving: " << s.sign;
    }
}

// The corner picture's follow camera frames the pair freely: it looks at their midpoint from the
// distance that fits them, with the main camera's field of view, and leaves the main camera alone.
TEST_F(PresentationLevelTest, TheCornerPictureFramesThePairByItself) {
    const Ref<GameObject> picture = Find("Pair Picture");
    const Ref<Camera> corner = picture->GetComponent<Camera>();
    const Ref<FollowCamera> follow = picture->GetComponent<FollowCamera>();
    ASSERT_TRUE(corner && follow);
    EXPECT_EQ(follow->Mode, FollowCameraMode::FramePair);
    struct Case {
        float girlX, foxX;
    };
    for (const Case c : {Case{2.0f, 0.5f}, Case{4.0f, -4.0f}}) {
        PlaceCharacter(girl, Vector3(c.girlX, kFeet, 0.0f));
        PlaceCharacter(fox, Vector3(c.foxX, kFeet, 0.0f));
        Step(400);
        const Vector3 mid = (girl->transform()->position() + fox->transform()->position()) * 0.5f;
        const Vector3 onScreen = corner->WorldToScreenPoint(mid);
        const Rect view = corner->pixelRect();
        EXPECT_NEAR((onScreen.x - view.x) / view.width, 0.5f, 0.05f) << c.girlX << " " << c.foxX;
        EXPECT_NEAR(mid.z - corner->transform()->position().z, follow->get_SmoothedDistance(), 0.3f);
        for (const Ref<GameObject>& character : {girl, fox}) {
            const Vector3 p = corner->WorldToScreenPoint(character->transform()->position());
            EXPECT_GT(p.x, view.x) << character->name() << " in the corner picture";
            EXPECT_LT(p.x, view.x + view.width) << character->name() << " in the corner picture";
        }
    }
    EXPECT_GT(follow->get_SmoothedDistance(), 3.8971143f) << "stood back further for the pair 8 apart";
    main->set_fieldOfView(50.0f);
    Step(2);
    EXPECT_FLOAT_EQ(corner->fieldOfView(), 50.0f) << "the mirror keeps the main camera's lens";
    EXPECT_FALSE(follow->get_EdgeEventsRaised()) << "it holds no one at an edge the player does not see";
}

// Near the lantern the framing camera's centre leans toward it: higher and further east than
// the same pair frames with the lantern's point switched off.
TEST_F(PresentationLevelTest, TheLanternPullsTheFramingCameraTowardsIt) {
    const Ref<GameObject> lantern = Find("Lookout Lantern");
    ASSERT_TRUE(lantern->GetComponent<RegisteredTargetPoint>());
    struct Case {
        bool point;
        Vector3 at;
    };
    const Ref<CameraHookTrigger> hook = Find("Lookout Hook Volume")->GetComponent<CameraHookTrigger>();
    ASSERT_TRUE(hook);
    EXPECT_FALSE(hook->get_Fired());
    PlacePair(6.5f);  // the lookout's west edge
    Step(5);
    EXPECT_TRUE(hook->get_Fired()) << "the girl walking in called the camera's hook";
    Case cases[] = {{false, {}}, {true, {}}};
    for (Case& c : cases) {
        lantern->GetComponent<RegisteredTargetPoint>()->set_enabled(c.point);
        PlacePair(9.0f);
        Step(400);
        c.at = main->transform()->position();
    }
    EXPECT_GT(cases[1].at.y, cases[0].at.y + 0.3f) << "the frame rises toward the lantern";
    EXPECT_GT(cases[1].at.x, cases[0].at.x + 0.3f) << "and moves east toward it";
    const Vector3 seen = main->WorldToScreenPoint(lantern->transform()->position());
    EXPECT_GT(seen.y, 0.0f);
    EXPECT_LT(seen.y, static_cast<float>(Screen::height())) << "the lantern is in the picture";
}

// The girl walking into the overlay station tints the picture with dusk over 1.5 s; walking on
// takes the tint away again.
TEST_F(PresentationLevelTest, TheOverlayStationTintsThePictureAndClearsIt) {
    const Ref<OverlayQuad> dusk = Under("Main Camera", "Overlay Camera/Dusk Overlay")->GetComponent<OverlayQuad>();
    ASSERT_TRUE(dusk);
    PlacePair(16.0f);
    Step(30);
    const Color32 before = ScreenPixel(0.5f, 0.3f);
    EXPECT_FALSE(dusk->gameObject()->activeSelf());
    PlacePair(20.0f);
    Step(120);
    EXPECT_TRUE(dusk->gameObject()->activeSelf());
    EXPECT_NEAR(dusk->get_Alpha(), 0.45f, 0.01f);
    const Color32 tinted = ScreenPixel(0.5f, 0.3f);
    EXPECT_GT(tinted.r - tinted.b, before.r - before.b + 40) << "warmer: red up against blue";
    const Color32 ground = ScreenPixel(0.5f, 0.8f);
    EXPECT_GT(std::abs(tinted.r - ground.r) + std::abs(tinted.g - ground.g) + std::abs(tinted.b - ground.b), 60)
        << "the sky and the ground still show through the tint";
    PlacePair(25.0f);
    Step(120);
    EXPECT_FALSE(dusk->gameObject()->activeSelf()) << "faded out and hidden";
    const Color32 after = ScreenPixel(0.5f, 0.3f);
    EXPECT_LT(std::abs(after.r - before.r) + std::abs(after.b - before.b), 20);
}

// The free-look picture opens at its station, the right stick turns it, and it closes again.
TEST_F(PresentationLevelTest, TheFreeLookPictureOpensAtItsStationAndTurnsWithTheStick) {
    JoinPad();
    const Ref<GameObject> picture = Under("Free Look Rig", "Free Look Picture");
    EXPECT_FALSE(picture->activeSelf());
    PlacePair(30.0f);
    Step(10);
    ASSERT_TRUE(picture->activeSelf());
    const Ref<FreeLookCamera> look = picture->GetComponent<FreeLookCamera>();
    const Vector3 position = picture->transform()->position();
    const Vector3 ahead = picture->transform()->forward();
    input->SetJoystickAxis(1, 3, 1.0f);
    Step(10);
    input->SetJoystickAxis(1, 3, 0.0f);
    EXPECT_GT(look->yaw, 5.0f);
    EXPECT_LT(Vector3::Dot(ahead, picture->transform()->forward()), 0.99f) << "it turned";
    EXPECT_LT((picture->transform()->position() - position).magnitude(), 1e-4f) << "without moving";
    PlacePair(35.5f);
    Step(10);
    EXPECT_FALSE(picture->activeSelf());
}

// The lights keep to their spline paths in time with their sparks: the loop light goes once
// round its closed loop in 4 s, the arc light over its arc in 3 s.
TEST_F(PresentationLevelTest, TheLightsRideTheirSplinePaths) {
    const Ref<GameObject> loop = Find("Loop Light"), arc = Find("Arc Light");
    const Vector3 loopCentre = Find("Spark Loop")->transform()->position();
    float westmost = 1e9f, eastmost = -1e9f, highest = -1e9f;
    for (int i = 0; i < 4 * 60; ++i) {
        Step();
        const Vector3 p = loop->transform()->position() - loopCentre;
        EXPECT_LE(std::abs(p.x), 1.6f);
        EXPECT_LE(std::abs(p.y), 0.9f);
        westmost = std::min(westmost, p.x);
        eastmost = std::max(eastmost, p.x);
        const Vector3 a = arc->transform()->position();
        EXPECT_GE(a.x, 42.45f);
        EXPECT_LE(a.x, 45.55f);
        highest = std::max(highest, a.y);
    }
    EXPECT_LT(westmost, -1.3f) << "round the whole loop";
    EXPECT_GT(eastmost, 1.3f);
    EXPECT_GT(highest, 1.8f) << "over the top of the arc";
}

// A fall into the pit darkens the picture through the respawn and brings the pair back to the
// checkpoint before the path station, with the overlays cleared.
TEST_F(PresentationLevelTest, AFallIntoThePitDarkensThePictureWhileThePairReturn) {
    PlacePair(33.0f);  // west of the checkpoint: she walks through it
    Step(30);
    Under("Main Camera", "Overlay Camera/Dusk Overlay")->GetComponent<OverlayQuad>()->SetAlpha(0.45f);
    JoinPad();
    input->SetJoystickAxis(1, 0, 1.0f);  // the girl walks east into the pit
    const auto fadeAlpha = [] {
        float alpha = -1.0f;
        for (const GuiDrawCommand& c : GUI::DrawCommands())
            if (c.kind == GuiDrawCommand::Kind::Texture) alpha = std::max(alpha, c.color.a);
        return alpha;
    };
    const std::string sign = "A fall into the pit: the picture goes dark while the pair return to the last mark.";
    bool signShown = false, back = false;
    float darkest = -1.0f;
    for (int i = 0; i < 1200 && !back; ++i) {
        Step();
        signShown = signShown || CanvasPainted(sign);
        const PlayState state = GameManager::get_ExistingInstance()->get_State();
        if (state != PlayState::Playing) input->SetJoystickAxis(1, 0, 0.0f);
        if (state == PlayState::Respawn || state == PlayState::RespawnFade) darkest = std::max(darkest, fadeAlpha());
        back = darkest > 0.0f && state == PlayState::Playing;
    }
    EXPECT_TRUE(signShown) << "at the pit's edge";
    ASSERT_TRUE(back) << "the level went on after the fall";
    EXPECT_GT(darkest, 0.9f) << "the picture went dark";
    EXPECT_LT(fadeAlpha(), 0.0f) << "and nothing is drawn over it once play goes on";
    // The restart made the characters anew.
    const Ref<GameObject> restarted = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    ASSERT_TRUE(restarted);
    EXPECT_NEAR(restarted->transform()->position().x, 35.0f, 1.5f) << "back at the checkpoint";
    EXPECT_FLOAT_EQ(Under("Main Camera", "Overlay Camera/Dusk Overlay")->GetComponent<OverlayQuad>()->get_Alpha(), 0.0f)
        << "the restart cleared the overlay";
}

// The helpers on the cameras and the graph's references for the authoring tools.
TEST_F(PresentationLevelTest, TheCameraHelpersAndTheGraphReferencesAreInPlace) {
    EXPECT_TRUE(ScreenPointPlacer::GetCamera().SameHandle(main)) << "the placer offers the main camera";
    EXPECT_EQ(main->depthTextureMode(), DepthTextureMode::Depth);
    PlacePair(0.0f);
    Step(2);
    const Ref<CameraFrustumHelper> frustum = main->gameObject()->GetComponent<CameraFrustumHelper>();
    ASSERT_TRUE(frustum);
    EXPECT_TRUE(frustum->get_ViewBounds().Contains(girl->transform()->position() + Vector3(0.0f, 0.5f, 0.0f)))
        << "the view's box at the floor's depth holds the girl";
    const Ref<Camera> overlay = Find("Overlay Camera")->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(Under("Main Camera", "Overlay Camera/Sign Band")->transform()->localScale().x, overlay->aspect());
    const Ref<CES2ObjectList> signs = Find("Sign Canvas")->GetComponent<CES2ObjectList>();
    ASSERT_TRUE(signs);
    EXPECT_EQ(signs->Count(), 6);
    const Ref<CES2NodeReference> reference = Find("Overlay Node Reference")->GetComponent<CES2NodeReference>();
    ASSERT_TRUE(reference);
    const CES2Object* node = reference->FindNode(reference->get_NodeId());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name, "The dusk fades in");
}

// The level's entry in the level table: listed, build index 6, not counted for the progress.
TEST_F(PresentationLevelTest, TheLevelTableListsItWithoutCountingIt) {
    ZoneManager* zones = ZoneManager::Get();
    ASSERT_NE(zones, nullptr);
    bool found = false;
    for (LevelRecord& level : zones->get_Levels()) {
        if (level.sceneName != "Presentation") continue;
        found = true;
        EXPECT_EQ(level.buildIndex, kPresentation);
        EXPECT_TRUE(level.listedInLevelSelect);
        EXPECT_FALSE(level.countsForProgress);
    }
    EXPECT_TRUE(found);
}

// Over the start a burst of sparks goes off 2 to 4 s after the level starts and is painted
// against the sky; its sparks die within 2 s and the burst goes with them.
TEST_F(PresentationLevelTest, SparksBurstInTheSkyOverTheStart) {
    const Ref<GameObject> sky = Find("Sky Bursts");
    const Ref<ParticleBurstSpawner> spawner = sky->GetComponent<ParticleBurstSpawner>();
    ASSERT_TRUE(spawner);
    EXPECT_FALSE(spawner->get_LastBurst()) << "not before 2 s";
    int frames = 0;
    while (!spawner->get_LastBurst() && frames < 300) Step(), ++frames;
    ASSERT_TRUE(spawner->get_LastBurst()) << "within 5 s of the start";
    EXPECT_GE(frames, 60) << "not at once";
    const Ref<GameObject> burst = spawner->get_LastBurst();
    Step(10);
    const Ref<ParticleEmitter> sparks = burst->GetComponent<ParticleEmitter>();
    ASSERT_TRUE(sparks);
    EXPECT_GE(sparks->particleCount(), 60) << "thrown out at once";
    demotest::DumpPicture("presentation-burst", SideView::Render(640, 360));
    EXPECT_GT(PaintedPixels(burst, 320, 180), 30) << "painted against the sky";
    EXPECT_FALSE(Find("Burst Sparks")->GetComponent<ParticleEmitter>()->particleCount()) << "the template emits nothing";
    Step(150);
    EXPECT_FALSE(burst) << "gone with its sparks";
}

// The chime at the lookout rings at every swing of its animator, 3 s apart, from where it hangs.
TEST_F(PresentationLevelTest, TheWindChimeAtTheLookoutRingsEveryThreeSeconds) {
    const Ref<GameObject> chime = Find("Wind Chime");
    ASSERT_TRUE(chime);
    PlacePair(9.0f);
    int rings = 0;
    bool was = false;
    for (int frame = 0; frame < 400; ++frame) {
        Step();
        const bool now = kits::audio::AudioController::IsIdPlaying("presentation_chime");
        if (now && !was) {
            ++rings;
            for (const Ref<kits::audio::AudioObject>& ring : kits::audio::AudioController::GetPlayingAudioObjectsById("presentation_chime"))
                EXPECT_LT(Vector3::Distance(ring->transform()->position(), chime->transform()->position()), 0.01f) << "heard from the chime";
        }
        was = now;
    }
    EXPECT_GE(rings, 2) << "a ring every 3 s";
    EXPECT_LE(rings, 3);
}

}  // namespace
