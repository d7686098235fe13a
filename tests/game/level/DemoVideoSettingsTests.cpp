#include "demo/DemoFrontEndPages.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "game/state/InsightVideoFile.h"
#include "game/ui/services/WebRequestService.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class DemoVideoSettingsTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        WebRequestQueue::ResetSettings();
        InsightVideoFile::ResetSettings();
    }
};

// The demo points the probe at its own file while it runs, and puts back what was set when it
// goes: with nothing set before, no probe address (never a server of someone else's).
TEST_F(DemoVideoSettingsTest, WhenTheDemoGoesTheProbeAddressIsWhatWasSetBefore) {
    for (const std::vector<std::string>& before : {std::vector<std::string>{}, std::vector<std::string>{"http://own.test/p"}}) {
        SCOPED_TRACE(before.empty() ? "none" : before.front());
        WebRequestQueue::ResetSettings();
        if (!before.empty()) WebRequestQueue::ProbeUrls = before;
        const Ref<GameObject> go = GameObject::Create("Video settings");
        go->SetActive(false);
        const Ref<DemoVideoSettings> settings = go->AddComponent<DemoVideoSettings>();
        settings->probeFile = "Insights/online.txt";
        go->SetActive(true);
        ASSERT_EQ(WebRequestQueue::ProbeUrls.size(), 1u);
        EXPECT_EQ(WebRequestQueue::ProbeUrls.front().rfind(InsightVideoFile::kFileUrlPrefix, 0), 0u);
        Object::DestroyImmediate(go);
        EXPECT_EQ(WebRequestQueue::ProbeUrls, before);
    }
}

}  // namespace
