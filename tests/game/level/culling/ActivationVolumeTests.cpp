/*
 * Builds small scenes of activation volumes, lets a registry switch them on and off, and checks
 * the outcome after a given number of frames or seconds. The fixture makes one object that is to
 * carry the registry and is also the parent of the camera, the frustum helper and the volumes.
 * Volumes meant for the registry must exist before it starts, because its first step collects and
 * refreshes them. A test then changes a mode, a forcing or the hierarchy and steps again: held
 * modes act at once, while automatic volumes wait for the next refresh.
 */
#include "game/level/culling/ActivationVolume.h"
#include "game/tools/diagnostics/ActivationVolumeOverlay.h"

#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "engine/physics/Collider.h"
#include "engine/render/Lighting.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/camera/CameraFrustumHelper.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/tools/diagnostics/CullingTestSupport.h"
#include "support/RootServices.h"

namespace cullingtest {
namespace {

// A registry with a camera 10 units in front of the girl's depth (its view box there is about
// 20.5 x 11.5 around the origin) and volumes below it.
class VolumeTest : public CullingTest {
protected:
    void SetUp() override {
        CullingTest::SetUp();
        registryObject = Make("Culling", Vector3::zero);
        Ref<Camera> camera = MakeMainCamera();
        // The camera hangs below the registry's object, so switching off or destroying that object
        // takes the camera and the frustum helper with it.
        camera->transform()->SetParent(registryObject->transform());
        frustum = camera->gameObject()->AddComponent<CameraFrustumHelper>();
        frustum->Target = girl->transform();
    }
    // The fields are set on an object that is already active, so a setting that must be in place
    // when the component wakes needs another way: switch the object off first, as some tests below
    // do. With the default size a volume reaches 5 units each way, so one at x = 200 spans 195 to
    // 205, far outside the view box.
    Ref<ActivationVolume> MakeVolume(const std::string& name, const Vector3& centre, int mode = 0,
                                     const Vector3& size = Vector3(10.0f, 10.0f, 10.0f)) {
        Ref<GameObject> go = Make(name, Vector3::zero, registryObject);
        Ref<ActivationVolume> volume = go->AddComponent<ActivationVolume>();
        volume->centre = centre;
        volume->size = size;
        volume->mode = mode;
        return volume;
    }
    // Call this once the volumes exist. The single step runs the start, so callers can check the
    // refreshed states straight away.
    Ref<CullingRegistry> AddRegistry() {
        Ref<CullingRegistry> r = registryObject->AddComponent<CullingRegistry>();
        Step(1);  // starts: collects the volumes and the frustum, refreshes
        return r;
    }

    Ref<GameObject> registryObject;
    Ref<CameraFrustumHelper> frustum;
};

// The four cases with known modes start in the opposite state to the expected one, so a refresh
// that did nothing would fail them. The two with mode 7 start as they should end and opposite to
// their visibility, so treating that mode as automatic would fail them.
TEST_F(VolumeTest, EachModeDecidesWhetherTheVolumeIsOn) {
    struct Case {
        const char* name;
        int mode;
        bool visible;
        bool startsActive;
        bool active;
    };
    const Case cases[] = {
        {"automatic, in view", 0, true, false, true},
        {"automatic, out of view", 0, false, true, false},
        {"held on, out of view", 1, false, false, true},
        {"held off, in view", 2, true, true, false},
        {"unknown mode keeps off", 7, true, false, false},
        {"unknown mode keeps on", 7, false, true, true},
    };
    std::vector<Ref<ActivationVolume>> volumes;
    for (const Case& c : cases) {
        volumes.push_back(MakeVolume(c.name, c.visible ? Vector3(0, 0, 0) : Vector3(200, 0, 0), c.mode));
        volumes.back()->gameObject()->SetActive(c.startsActive);
    }
    Ref<CullingRegistry> registry = AddRegistry();
    ASSERT_EQ(registry->get_Volumes().size(), std::size(cases)) << "inactive volumes are found too";
    EXPECT_EQ(CullingRegistry::get_Instance().get(), registry.get());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(volumes[i]->IsActive(), cases[i].active) << cases[i].name;
        // Visibility is worked out for held modes too, where it has no say in whether the volume
        // is on.
        EXPECT_EQ(volumes[i]->get_Visible(), cases[i].visible) << cases[i].name;
    }
    // SetMode acts at once for held modes.
    volumes[0]->SetMode(ActivationVolume::kForcedOff);
    EXPECT_FALSE(volumes[0]->IsActive());
    volumes[1]->SetMode(ActivationVolume::kForcedOn);
    EXPECT_TRUE(volumes[1]->IsActive());
    volumes[1]->SetMode(ActivationVolume::kAutomatic);
    EXPECT_TRUE(volumes[1]->IsActive()) << "automatic waits for the refresh";
    Step(1);
    EXPECT_FALSE(volumes[1]->IsActive());
}

// This forcing overrides even a held-off mode without writing to it, unlike ForceActiveFor, during
// which get_Mode reads kForcedOn. The count includes the current frame, so MarkDirtyIn(2) lasts
// through one step and has ended after the second.
TEST_F(VolumeTest, MarkDirtyInForcesEveryVolumeOnForThatManyFrames) {
    Ref<ActivationVolume> held = MakeVolume("Held off", Vector3::zero, ActivationVolume::kForcedOff);
    Ref<ActivationVolume> away = MakeVolume("Away", Vector3(200, 0, 0));
    Ref<CullingRegistry> registry = AddRegistry();
    EXPECT_FALSE(held->IsActive());
    EXPECT_FALSE(away->IsActive());
    registry->MarkDirtyIn(2);  // this frame and the next
    EXPECT_TRUE(held->IsActive());
    EXPECT_TRUE(away->IsActive());
    Step(1);
    EXPECT_TRUE(held->IsActive());
    EXPECT_TRUE(away->IsActive());
    Step(1);
    EXPECT_FALSE(held->IsActive());
    EXPECT_FALSE(away->IsActive());
    EXPECT_EQ(held->get_Mode(), ActivationVolume::kForcedOff);
}

TEST_F(VolumeTest, AForcedVolumeReturnsToItsModeAndOverlappingForcingsEndWithTheLast) {
    Ref<ActivationVolume> volume = MakeVolume("Held off", Vector3::zero, ActivationVolume::kForcedOff);
    AddRegistry();
    volume->ForceActiveFor(3.0f);
    EXPECT_TRUE(engine::Debug::Contains("forced active"));
    // The checks lie just before and just after the end of the 3 seconds, at 2.9 and 3.1. The mode
    // itself changes meanwhile, so the volume has to remember the one to go back to.
    StepSeconds(2.9f);
    EXPECT_TRUE(volume->IsActive());
    EXPECT_EQ(volume->get_Mode(), ActivationVolume::kForcedOn);
    StepSeconds(0.2f);
    EXPECT_FALSE(volume->IsActive());
    EXPECT_EQ(volume->get_Mode(), ActivationVolume::kForcedOff);

    // A second forcing during the first: on until the second ends, then back to held off.
    volume->ForceActiveFor(3.0f);
    StepSeconds(1.0f);
    // The second call finds the mode already at kForcedOn; taking that as the mode to return to
    // would leave the volume on. Counted from the first call, the forcings end at 3.0 and 4.0
    // seconds, and the checks fall at 3.5 and 4.2.
    volume->ForceActiveFor(3.0f);
    StepSeconds(2.5f);
    EXPECT_TRUE(volume->IsActive()) << "the first has ended, the second still holds it";
    StepSeconds(0.7f);
    EXPECT_FALSE(volume->IsActive());
    EXPECT_EQ(volume->get_Mode(), ActivationVolume::kForcedOff) << "not held on for ever";
    EXPECT_EQ(volume->get_ForcedCount(), 0);

    // Switching the volume off ends its forcings (their timers stop with it): the mode comes back.
    volume->ForceActiveFor(3.0f);
    registryObject->SetActive(false);
    // No step comes in between, so the mode has to come back as part of the switching off itself.
    EXPECT_EQ(volume->get_Mode(), ActivationVolume::kForcedOff);
    registryObject->SetActive(true);
    Step(1);
    EXPECT_FALSE(volume->IsActive());
    // A fresh forcing must also end properly: a count left over from the interrupted one would
    // keep the mode at kForcedOn.
    volume->ForceActiveFor(1.0f);
    StepSeconds(1.1f);
    EXPECT_EQ(volume->get_Mode(), ActivationVolume::kForcedOff);
}

TEST_F(VolumeTest, TheVolumesContainingAPointAreForcedOn) {
    Ref<ActivationVolume> here = MakeVolume("Here", Vector3(100, 0, 0), ActivationVolume::kAutomatic);
    Ref<ActivationVolume> there = MakeVolume("There", Vector3(300, 0, 0), ActivationVolume::kAutomatic);
    Ref<CullingRegistry> registry = AddRegistry();
    EXPECT_FALSE(here->IsActive());
    // The point is inside Here, which spans x 95 to 105 and y -5 to 5, and well short of There,
    // which begins at 295. Neither volume touches the view, so Here can be on only through the
    // forcing.
    Ref<GameObject> point = Make("Point", Vector3(103, 2, 0));
    registry->ActivateVolumesContaining(point->transform(), 3.0f);
    Step(1);
    EXPECT_TRUE(here->IsActive());
    EXPECT_FALSE(there->IsActive());
    StepSeconds(3.1f);
    EXPECT_FALSE(here->IsActive());
    EXPECT_EQ(here->get_Mode(), ActivationVolume::kAutomatic);
}

// The volume spans x -200 to 200, so both torches lie in its box and it is the culler's reach
// around the view that separates them. The object outside stands where the far torch does but has
// another parent, which shows that the culler goes by hierarchy and not by position.
TEST_F(VolumeTest, AVolumeCullsItsOwnHierarchyWhileItIsOn) {
    Ref<ActivationVolume> volume = MakeVolume("Cave", Vector3::zero, ActivationVolume::kAutomatic,
                                              Vector3(400.0f, 20.0f, 10.0f));
    ASSERT_TRUE(volume->get_Culler());
    EXPECT_TRUE(volume->get_Culler()->GetType().IsA(VolumeActivationCuller::StaticType()));
    auto nearTorch = MakeWith<DistanceCullingMarker>("Near torch", Vector3(5, 0, 0), volume->gameObject());
    auto farTorch = MakeWith<DistanceCullingMarker>("Far torch", Vector3(150, 0, 0), volume->gameObject());
    auto outside = MakeWith<DistanceCullingMarker>("Outside", Vector3(150, 0, 0));
    AddRegistry();
    Step(4);
    EXPECT_TRUE(volume->IsActive());
    EXPECT_TRUE(nearTorch->activeSelf());
    EXPECT_FALSE(farTorch->activeSelf());
    EXPECT_TRUE(outside->activeSelf()) << "not the volume's";

    // Another culler on the object is used as it is; noCuller gets none.
    Ref<GameObject> own = Make("Own culler", Vector3::zero);
    // The object is off while its components are added, so the volume wakes with the other culler
    // already beside it.
    own->SetActive(false);
    Ref<HierarchyActivationCuller> ownCuller = own->AddComponent<HierarchyActivationCuller>();
    Ref<ActivationVolume> withOwn = own->AddComponent<ActivationVolume>();
    own->SetActive(true);
    EXPECT_EQ(withOwn->get_Culler().get(), ownCuller.get());
    Ref<GameObject> bare = Make("Bare", Vector3::zero);
    bare->SetActive(false);
    // The flag has to be set before the object is switched on, because that is when the volume
    // would add a culler.
    bare->AddComponent<ActivationVolume>()->noCuller = true;
    bare->SetActive(true);
    EXPECT_FALSE(bare->GetComponent<ActivationVolume>()->get_Culler().IsSet());
    EXPECT_FALSE(bare->GetComponent<DistanceActivationCuller>());
}

// Switching an object runs its components' handlers at once, in the middle of the registry's loop.
// A handler may destroy a volume still to come, start another refresh or destroy the registry, so
// the loop has to check what is left after a switch. A Ref to a destroyed object tests as false,
// which the expectations rely on.
TEST_F(VolumeTest, RefreshesSurviveHandlersThatDestroyVolumesOrTheRegistry) {
    Ref<ActivationVolume> first = MakeVolume("First", Vector3(200, 0, 0));
    Ref<ActivationVolume> second = MakeVolume("Second", Vector3(300, 0, 0));
    Ref<ActivationVolume> third = MakeVolume("Third", Vector3(400, 0, 0));
    Ref<CullReaction> inFirst = MakeWith<CullReaction>("Lamp", Vector3(200, 0, 0), first->gameObject())
                                    ->GetComponent<CullReaction>();
    MakeWith<CullReaction>("Torch", Vector3(300, 0, 0), second->gameObject());
    inFirst->onDisable = [second] { Object::DestroyImmediate(second->gameObject()); };
    Ref<CullingRegistry> registry = AddRegistry();  // switches the first off: the second goes
    EXPECT_FALSE(second);
    EXPECT_TRUE(registry);
    EXPECT_FALSE(third->IsActive()) << "the refresh went on after the destroyed volume";

    inFirst->onDisable = nullptr;
    inFirst->onEnable = [registry] { registry->MarkDirtyIn(1); };  // a refresh from inside a refresh
    // First is off here, so the forcing switches it on and the lamp's handler calls MarkDirtyIn(1)
    // from inside MarkDirtyIn(2). The three steps below outlast both.
    registry->MarkDirtyIn(2);
    EXPECT_TRUE(first->IsActive());
    inFirst->onEnable = nullptr;
    Step(3);
    EXPECT_FALSE(first->IsActive());
    // This object holds the registry and is the parent of the volumes, so the registry and the
    // volume being switched both vanish during the call.
    inFirst->onEnable = [this] { Object::DestroyImmediate(registryObject); };
    registry->MarkDirtyIn(1);
    EXPECT_FALSE(registry);
    EXPECT_FALSE(CullingRegistry::get_Instance());
    Step(2);
}

// The wall's collider covers x 9.5 to 10.5, and the cube 5 above it tops out at y = 5.5. The lamp
// at x = -10 with range 4 counts as a box 4 wide, 2 each way, which gives -12 in x, -2 in y and 2
// in z. The inner wall lies beyond 50 on the three axes, so taking in the nested volume would show
// in the maxima.
TEST_F(VolumeTest, FittingTakesCollidersRenderersAndLightsButNotNestedVolumes) {
    Ref<ActivationVolume> volume = MakeVolume("Room", Vector3::zero, 0, Vector3::zero);
    const Ref<GameObject> root = volume->gameObject();
    Ref<GameObject> wall = Make("Wall", Vector3(10, 0, 0), root);
    wall->AddComponent<BoxCollider>();  // 1 x 1 x 1 at (10, 0, 0)
    Ref<GameObject> lamp = Make("Lamp", Vector3(-10, 0, 0), root);
    lamp->AddComponent<Light>()->set_range(4.0f);
    Ref<GameObject> mesh = GameObject::CreatePrimitive(PrimitiveType::Cube);
    mesh->transform()->SetParent(wall->transform(), false);
    mesh->transform()->set_localPosition(Vector3(0, 5, 0));
    Ref<GameObject> inner = Make("Inner room", Vector3(50, 50, 50), root);
    inner->AddComponent<ActivationVolume>()->noCuller = true;
    Make("Inner wall", Vector3(60, 60, 60), inner)->AddComponent<BoxCollider>();

    volume->FitToHierarchy(root->transform());
    const Bounds box = volume->GetBounds();
    EXPECT_NEAR(box.min().x, -12.0f, 1e-4f);
    EXPECT_NEAR(box.max().x, 10.5f, 1e-4f);
    EXPECT_NEAR(box.min().y, -2.0f, 1e-4f);
    EXPECT_NEAR(box.max().y, 5.5f, 1e-4f);
    EXPECT_NEAR(box.max().z, 2.0f, 1e-4f);
    volume->EncapsulateBounds(Bounds(Vector3(0, 0, 30), Vector3(2, 2, 2)));
    EXPECT_NEAR(volume->GetBounds().max().z, 31.0f, 1e-4f);
}

TEST_F(VolumeTest, TheOverlayListsTheVolumesWhileMenusAreDisabled) {
    Ref<InGameUIManager> ui = testsupport::RootComponent<InGameUIManager>();
    ASSERT_TRUE(ui);
    Ref<TouchControlsController> touch = Make("Touch", Vector3::zero)->AddComponent<TouchControlsController>();

    Ref<ActivationVolume> a = MakeVolume("Alpha", Vector3::zero);
    Ref<ActivationVolume> b = MakeVolume("Beta", Vector3(200, 0, 0));
    // The registry is added while its object is off, so addOverlay is set before it wakes and adds
    // the overlay beside itself.
    registryObject->SetActive(false);
    registryObject->AddComponent<CullingRegistry>()->addOverlay = true;
    registryObject->SetActive(true);
    Ref<ActivationVolumeOverlay> overlay = registryObject->GetComponent<ActivationVolumeOverlay>();
    ASSERT_TRUE(overlay);
    Step(2);
    EXPECT_FALSE(overlay->get_Shown());
    EXPECT_TRUE(GUI::DrawnTexts().empty());

    ui->set_MenuDisabled(true);
    Step(1);
    EXPECT_TRUE(overlay->get_Shown());
    EXPECT_TRUE(touch->get_IgnoreScreenTouches());
    const std::vector<std::string> texts = GUI::DrawnTexts();
    // The prefix carries the state: Alpha is in view and on, Beta at x = 200 is out of view and
    // off.
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(ActivationVolumeOverlay::kActivePrefix) + "Alpha"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(ActivationVolumeOverlay::kInactivePrefix) + "Beta"),
              texts.end());
    // Five rows a screen high: Beta's button is the second.
    const float rowHeight = static_cast<float>(Screen::height()) / 5.0f;
    const float x = 10.0f + static_cast<float>(Screen::width()) * 0.125f;
    // On a screen 600 high a row is 120, so the second row covers y 130 to 250 and the click lands
    // in its middle, at 190. This depends on Alpha being listed before Beta.
    const float y = 10.0f + rowHeight * 1.5f;
    GuiInput::PushMouse(EventType::MouseDown, x, y);
    GuiInput::PushMouse(EventType::MouseUp, x, y);
    Step(1);
    EXPECT_TRUE(b->IsActive()) << "a click holds it on";
    EXPECT_EQ(b->get_Mode(), ActivationVolume::kForcedOn);

    ui->set_MenuDisabled(false);
    Step(1);
    EXPECT_FALSE(overlay->get_Shown());
    EXPECT_FALSE(touch->get_IgnoreScreenTouches());
}

// The registry's fields refer to objects 2 and 3, which come later in the text, so a reference
// must resolve whatever the order. The frustum reference names its component, while the volume's
// gives just an id and still arrives as an ActivationVolume.
TEST_F(VolumeTest, VolumesAndTheRegistryLoadFromSceneFiles) {
    const std::string text = R"({"objects": [
      {"id": 1, "name": "Culling", "components": [
        {"type": "CullingRegistry", "fields": {"volumes": [{"ref": 3}], "frustum": {"ref": 2, "component": "CameraFrustumHelper"}}}]},
      {"id": 2, "name": "View", "parent": 1, "transform": {"position": [0, 0, -10]}, "components": [
        {"type": "Camera"}, {"type": "CameraFrustumHelper", "fields": {"Depth": 2, "DrawGizmo": false}}]},
      {"id": 3, "name": "Cave", "parent": 1, "components": [
        {"type": "ActivationVolume", "fields": {"centre": [0, 0, 0], "size": [30, 20, 10], "mode": 1,
          "wireColour": [1, 0, 0, 1], "noCuller": false}}]}]})";
    BuiltContent built = SceneFile::Load(text, "volumes.scene.json");
    Ref<CullingRegistry> registry = built.roots[0]->GetComponent<CullingRegistry>();
    ASSERT_TRUE(registry);
    ASSERT_EQ(registry->get_Volumes().size(), 1u);
    Ref<ActivationVolume> cave = registry->get_Volumes()[0];
    EXPECT_EQ(cave->get_Mode(), 1);
    EXPECT_EQ(cave->GetBounds().size(), Vector3(30, 20, 10));
    EXPECT_TRUE(cave->get_Culler());
    ASSERT_TRUE(registry->frustum);
    EXPECT_FLOAT_EQ(registry->frustum->Depth, 2.0f);
    Step(2);
    // Mode 1 holds the volume on, so this result does not depend on what the loaded camera sees.
    EXPECT_TRUE(cave->IsActive());
}

}  // namespace
}  // namespace cullingtest
