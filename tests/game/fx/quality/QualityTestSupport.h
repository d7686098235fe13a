#pragma once
// A player with the class-wide quality, option and device state back at the program's start,
// before and after each test.
#include "engine/io/Device.h"
#include "engine/io/Handheld.h"
#include "engine/render/Texture.h"
#include "game/fx/quality/QualityManager.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/frontend/OptionPages.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "support/EngineFixture.h"

namespace qualitytest {

inline void ResetQualityState() {
    game::QualityManager::ResetForTests();
    game::RenderTextureManager::ResetForTests();
    game::RenderToTextureEffect::ResetMode();
    game::GraphicsOptionsPage::settings().antiAliasing = true;
    game::GraphicsOptionsPage::settings().vignetteBlur = true;
    engine::SystemInfo::ResetForTests();
    engine::Handheld::ResetForTests();
    engine::Graphics::ClearBlits();
}

class QualityTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        ResetQualityState();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetQualityState();
    }
    // A screen of that size and density.
    static void UseScreen(int width, int height, float dpi, bool fullScreen = false) {
        engine::DeviceProfile p;
        p.screenWidth = width;
        p.screenHeight = height;
        p.dpi = dpi;
        p.fullScreen = fullScreen;
        engine::SystemInfo::SetProfile(p);
    }
};

}  // namespace qualitytest
