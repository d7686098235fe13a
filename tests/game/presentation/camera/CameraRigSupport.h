#pragma once
// Two characters with camera zones under the player avatar's camera: a root, a playing game
// manager, the girl and the fox (capsule, motor, a controller that runs no frame of its own, a
// camera zone) and the avatar camera with its pair framing camera, on a 16:9 screen. The test
// places the characters; every bus event 39 is recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/io/Device.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/characters/vitals/VitalsTestSupport.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "support/RootServices.h"

namespace camtest {

using namespace game;

// A controller without a frame: the test moves the character.
class StandingController : public CharacterAnimBase {
    ENGINE_COMPONENT(StandingController, CharacterAnimBase)
public:
    void Start() override {}
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

// A desktop screen of that size.
inline void SetScreen(int width, int height) {
    DeviceProfile profile = DeviceProfile::Desktop();
    profile.screenWidth = width;
    profile.screenHeight = height;
    SystemInfo::SetProfile(profile);
}

struct EdgeEvent {
    std::string character;
    Vector2 direction;
    bool horizontal;
    bool vertical;
};

struct Character {
    Ref<GameObject> go;
    Ref<CharacterMotor> motor;
    Ref<StandingController> controller;
    Ref<CameraZone> zone;
};

class CameraRigTest : public gametest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SetScreen(1920, 1080);
        MakeRoot();
        manager = GameObject::Create("Game manager")->AddComponent<GameManager>();
        manager->set_StateDirect(PlayState::Playing);
        girl = MakeCharacter(CharacterId::Girl, "Girl");
        fox = MakeCharacter(CharacterId::Fox, "Fox");
        rig = GameObject::Create("Rig");
        rig->transform()->set_position(Vector3(0, 0, -10));
        rig->AddComponent<PlayerAvatar>();
        camera = rig->AddComponent<Camera>();
        camera->set_fieldOfView(40.0f);
        framing = rig->AddComponent<PairFramingCamera>();
        PlayerAvatarManager::Get()->SetMainAvatar(rig->GetComponent<PlayerAvatar>());
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject>, GameEventArgs* args) {
                                             if (auto* e = dynamic_cast<ScreenEdgeEventArgs*>(args))
                                                 edges.push_back({e->get_Character() ? e->get_Character()->name() : "",
                                                                  e->get_Direction(), e->get_HorizontalEdge(),
                                                                  e->get_VerticalEdge()});
                                         }),
                                         GameEventId::ScreenEdgeLockChanged);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        SystemInfo::ResetForTests();
    }
    Character MakeCharacter(int id, const std::string& name) {
        Character c;
        // The girl is taken only with her attachment slots and inventory.
        c.go = id == CharacterId::Girl ? gametest::MakeGirlObject(name) : GameObject::Create(name);
        c.go->AddComponent<CapsuleCollider>();
        c.motor = c.go->AddComponent<CharacterMotor>();
        c.go->AddComponent<Animator>();
        c.controller = c.go->AddComponent<StandingController>();
        c.zone = c.go->AddComponent<CameraZone>();
        manager->SetCharacter(id, c.go);
        return c;
    }
    // Moves a character and, with `recentre`, its zone's window onto it (as if it had stood there).
    static void Put(const Character& c, float x, float y = 0.0f, bool recentre = true) {
        c.go->transform()->set_position(Vector3(x, y, 0.0f));
        if (!recentre) return;
        c.zone->CachedFocus = Vector3::zero;
        c.zone->Centre = c.zone->LastCentre = c.motor->GetCapsuleMidpointWorld();
    }
    // Off the ground line by default: a focus at the origin counts as no focus (a fresh start).
    // The objects started with both characters in the middle (so that no edge holds them), then
    // the characters in place and the camera in its first-frame state.
    void StartAt(float girlX, float foxX, float y = 1.0f) {
        Put(girl, -0.5f, y);
        Put(fox, 0.5f, y);
        Step(2);
        Put(girl, girlX, y);
        Put(fox, foxX, y);
        framing->ResetState();
        edges.clear();
    }
    int CountEdges(const std::string& who, const Vector2& direction) const {
        int n = 0;
        for (const EdgeEvent& e : edges) n += e.character == who && e.direction == direction ? 1 : 0;
        return n;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    Ref<GameManager> manager;
    Character girl, fox;
    Ref<GameObject> rig;
    Ref<Camera> camera;
    Ref<PairFramingCamera> framing;
    std::vector<EdgeEvent> edges;
};

}  // namespace camtest
