#include "game/presentation/camera/ScreenAspectFitter.h"

#include <gtest/gtest.h>

#include "engine/io/Device.h"
#include "engine/render/Camera.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace {

using namespace game;

class ScreenAspectFitterTest : public gametest::PlatformTest {
protected:
    void TearDown() override {
        PlatformTest::TearDown();
        SystemInfo::ResetForTests();
    }
};

TEST_F(ScreenAspectFitterTest, KeepsTheHorizontalExtentOfSixteenByNine) {
    MakeRoot();
    const Ref<GameObject> rig = GameObject::Create("Rig");
    rig->AddComponent<PlayerAvatar>();
    rig->AddComponent<Camera>()->set_fieldOfView(40.0f);
    rig->AddComponent<PairFramingCamera>();
    const Ref<ScreenAspectFitter> fitter = GameObject::Create("Fitter")->AddComponent<ScreenAspectFitter>();
    EXPECT_FLOAT_EQ(fitter->GetAspectFieldOfView(30.0f), 30.0f) << "no framing camera: unchanged";
    PlayerAvatarManager::Get()->SetMainAvatar(rig->GetComponent<PlayerAvatar>());
    Step();
    DeviceProfile square = DeviceProfile::Desktop();
    square.screenWidth = 1024;
    square.screenHeight = 768;
    SystemInfo::SetProfile(square);
    EXPECT_FLOAT_EQ(fitter->GetAspectFieldOfView(-1.0f), 53.333332f) << "the base field of view";
    EXPECT_FLOAT_EQ(fitter->GetAspectFieldOfView(30.0f), 40.0f);
}

}  // namespace
