/*
 * Drives the developer page's help strip with a scripted mouse and judges the outcome from the
 * canvas draw list, so the tests check what is painted rather than the strip's own state. The
 * fixture opens the page, and its helpers rebuild the draw list before reading which page is
 * centred and which dot is lit. Both are compared after each turn, since page and dot have to move
 * together. Gestures are spread over stepped frames, with more frames afterwards for the strip to
 * settle.
 */
#include "demo/DemoHelpStrip.h"

#include <gtest/gtest.h>

#include "DemoDeveloperPageSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasDrawList.h"
#include "demo/DemoMenu.h"

using namespace engine;

namespace {

// The help strip of the shipped demo's developer page, on a screen of its reference size.
class DemoHelpStripTest : public demotest::DemoDeveloperPageTest {
protected:
    void SetUp() override {
        DemoDeveloperPageTest::SetUp();
        OpenPage();
    }
    static Rect PaintedRect(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        EXPECT_NE(c, nullptr) << name;
        return c ? c->rect : Rect();
    }
    // The help page painted at the strip's centre, whole and at full size.
    static std::string PageInView() {
        const Rect strip = PaintedRect("Help Strip");
        for (const char* name : {"Help Moving", "Help Jumping", "Help Switching"}) {
            // Reads the list PaintedRect has just built. A page more than a unit off centre does
            // not count, so a strip caught between pages gives the empty string.
            const CanvasDrawCommand* c = CanvasDrawList::Find(name);
            if (c && std::fabs(c->rect.center().x - strip.center().x) < 1.0f) return name;
        }
        return "";
    }
    // Which dot shows the lit sprite.
    static int LitDot() {
        CanvasDrawList::Build();
        int lit = -1;
        for (int i = 0; i < 3; ++i) {
            const CanvasDrawCommand* c = CanvasDrawList::Find("Dot " + std::to_string(i + 1));
            // Stays -1 with no dot lit and turns -2 with several: dots 1 and 2 both lit go -1, 0,
            // -2, which matches no expected index.
            if (c && c->sprite && c->sprite->name() == "DotOn") lit = lit == -1 ? i : -2;
        }
        return lit;
    }
    void ClickAt(Vector2 at) {
        input->MoveMouse(at);
        input->Press(KeyCode::Mouse0);
        Step();
        input->Release(KeyCode::Mouse0);
        Step();
    }
};

TEST_F(DemoHelpStripTest, ThePageButtonsStepTheStripAndTheDotsFollow) {
    EXPECT_EQ(PageInView(), "Help Moving");
    EXPECT_EQ(LitDot(), 0);
    const Vector2 next = PaintedRect("Help Next").center();
    ClickAt(next);
    Step(15);
    EXPECT_EQ(PageInView(), "Help Jumping");
    EXPECT_EQ(LitDot(), 1);
    // The page in view stands out: larger than its neighbours, its text at full strength.
    EXPECT_GT(PaintedRect("Help Jumping").width, PaintedRect("Help Moving").width + 1.0f);
    CanvasDrawList::Build();
    // Starting at zero makes a missing text fail the alpha check too.
    float bodyAlpha = 0.0f;
    for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
        if (c.text == "Space or Return (pad A) jumps.") bodyAlpha = c.color.a;
    EXPECT_NEAR(bodyAlpha, 1.0f, 1e-3f);
}

TEST_F(DemoHelpStripTest, AFlickWithTheMouseTurnsThePage) {
    const Vector2 centre = PaintedRect("Help Strip").center();
    input->MoveMouse(centre);
    input->Press(KeyCode::Mouse0);
    Step();
    // Four moves of 25, one per frame, leave the pointer 100 left of centre at release.
    for (int i = 1; i <= 4; ++i) {
        input->MoveMouse(centre + Vector2(-25.0f * float(i), 0));
        Step();
    }
    input->Release(KeyCode::Mouse0);
    Step(60);
    EXPECT_EQ(PageInView(), "Help Jumping");
    EXPECT_EQ(LitDot(), 1);
    ClickAt(PaintedRect("Help Previous").center());
    Step(15);
    EXPECT_EQ(PageInView(), "Help Moving");
    EXPECT_EQ(LitDot(), 0);
}

}  // namespace
