/*
 * Checks how a collider component fits the box on its object to the labels below that object. The
 * fixture builds one element with a box, and a test adds labels, then the fitter, and reads the
 * box after a Step. Fitting is deferred: a language event or a message merely switches the
 * component on, the next frame does the work, and the component then switches itself off. Expected
 * sizes are read back from the labels, since they depend on the measured text.
 */
#include "game/ui/widgets/LabelBoundsCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/EventManager.h"
#include "game/ui/InterfaceTestSupport.h"
#include "kits/widgets/UILabel.h"
#include "support/RootServices.h"

namespace {

using namespace game;
using kits::widgets::UILabel;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

class LabelBoundsColliderTest : public uitest::InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        widgets = AddWidgetRoot("Pause widgets");
        element = Child("Resume button", widgets);
        box = element->AddComponent<BoxCollider>();
        // Centre 7, 7 and size 3 x 3 serve as marker values: a box that still holds them was not
        // refitted.
        box->set_center(Vector3(7, 7, 0));
        box->set_size(Vector3(3, 3, 0));
    }
    static Ref<GameObject> Child(const std::string& name, const Ref<GameObject>& parent, Vector3 at = {}) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(uitest::kUiLayer);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_localPosition(at);
        return go;
    }
    // Without a parent the label goes directly under the element. The 10 x 10 is just a starting
    // size; tests compare with the dimensions found after the refit.
    Ref<UILabel> Label(const std::string& text, Vector3 at, const Ref<GameObject>& parent = {}) {
        const Ref<UILabel> label = Child(text + " label", parent ? parent : element, at)->AddComponent<UILabel>();
        label->set_text(text);
        label->SetDimensions(10, 10);
        return label;
    }
    // The flag is set before a frame has passed, so it already applies to the first refit.
    Ref<LabelBoundsCollider> Fitter(bool refit = true) {
        const Ref<LabelBoundsCollider> fit = element->AddComponent<LabelBoundsCollider>();
        fit->RefitOnRequest = refit;
        return fit;
    }
    // The painted area of the label's text, in screen pixels.
    static Rect PaintedRect(const Ref<UILabel>& label) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.widget.get() == label.get()) return c.rect;
        // This records a failure without stopping the test, so the caller carries on with a
        // default rectangle.
        ADD_FAILURE() << "not painted: " << label->text();
        return {};
    }
    // Rounds to the nearest whole number and lifts an odd result by one: 46.6 gives 47, then 48,
    // while 46.2 gives 46.
    static int Even(float natural) {
        const int w = static_cast<int>(std::lround(natural));
        return w + (w & 1);
    }

    Ref<GameObject> widgets;
    Ref<GameObject> element;
    Ref<BoxCollider> box;
};

TEST_F(LabelBoundsColliderTest, WithoutActiveLabelsTheBoxCollapsesToTheOrigin) {
    const Ref<UILabel> hidden = Label("Hidden", Vector3(40, 0, 0));
    hidden->gameObject()->SetActive(false);
    const Ref<LabelBoundsCollider> fit = Fitter();
    Step();
    EXPECT_EQ(box->center(), Vector3::zero);
    EXPECT_EQ(box->size(), Vector3::zero);
    EXPECT_FALSE(fit->enabled()) << "it switches itself off after the refit";
}

TEST_F(LabelBoundsColliderTest, TwoLabelsSideBySideGetOneBoxInTheElementsSpaceAsPainted) {
    const Ref<UILabel> left = Label("Resume", Vector3(-60, 0, 0));
    const Ref<UILabel> right = Label("Game", Vector3(60, 4, 0));
    // Moving the element must not change the expected values below, because the box is given in
    // the element's own space.
    element->transform()->set_localPosition(Vector3(100, -50, 0));
    Fitter();
    Step();
    const Vector2 l = left->NaturalSize(), r = right->NaturalSize();
    ASSERT_EQ(left->width(), Even(l.x)) << "natural sizes in whole even pixels";
    ASSERT_EQ(right->width(), Even(r.x));
    // Labels extend half their size to each side of their position. Widths of 80 and 60 would span
    // -100 to 90, which gives centre -5 and size 190.
    const float x0 = -60.0f - left->width() * 0.5f, x1 = 60.0f + right->width() * 0.5f;
    const float y0 = std::min(-left->height() * 0.5f, 4.0f - right->height() * 0.5f);
    const float y1 = std::max(left->height() * 0.5f, 4.0f + right->height() * 0.5f);
    EXPECT_NEAR(box->center().x, (x0 + x1) * 0.5f, 1e-3f);
    EXPECT_NEAR(box->center().y, (y0 + y1) * 0.5f, 1e-3f);
    EXPECT_NEAR(box->size().x, x1 - x0, 1e-3f);
    EXPECT_NEAR(box->size().y, y1 - y0, 1e-3f);
    // The touch area covers what is painted: the two labels' painted span, in screen pixels.
    const Rect a = PaintedRect(left), b = PaintedRect(right);
    // The box is in widget units and the painted rectangles are in pixels, so the left label's two
    // widths supply the factor between them.
    const float pixelsPerUnit = a.width / static_cast<float>(left->width());
    EXPECT_NEAR(std::max(a.xMax(), b.xMax()) - std::min(a.x, b.x), box->size().x * pixelsPerUnit, 1.0f);
}

TEST_F(LabelBoundsColliderTest, UnderAScaledParentTheCentreFollowsTheScaleButTheSizeDoesNot) {
    const Ref<GameObject> scaled = Child("Scaled", element);
    scaled->transform()->set_localScale(Vector3(2, 2, 1));
    const Ref<UILabel> label = Label("Options", Vector3(30, 10, 0), scaled);
    Fitter();
    Step();
    // The label's local position 30, 10 is doubled by its parent to 60, 20, while the size checked
    // below is the label's own, without the factor of 2.
    EXPECT_NEAR(box->center().x, 60.0f, 1e-3f);
    EXPECT_NEAR(box->center().y, 20.0f, 1e-3f);
    EXPECT_NEAR(box->size().x, static_cast<float>(label->width()), 1e-3f);
    EXPECT_NEAR(box->size().y, static_cast<float>(label->height()), 1e-3f);
}

TEST_F(LabelBoundsColliderTest, ALanguageSwitchRefitsOnceAndAnIgnoringColliderKeepsItsValues) {
    const Ref<UILabel> label = Label("Quit", Vector3::zero);
    const Ref<LabelBoundsCollider> fit = Fitter();
    fit->FitLabelWidths = true;
    Step();
    const float before = box->size().x;
    label->set_text("Quitter la partie");
    // Several requests in one frame: one refit.
    testsupport::Bus()->Dispatch(GameEventId::LanguageChanged, Ref<GameObject>(), nullptr);
    element->SendMessage(LabelBoundsCollider::kRefitMessage);
    element->SendMessage(LabelBoundsCollider::kTextChangedMessage);
    // The first refit had switched the component off; the requests turn it on again, and the box
    // keeps its old size until the next frame.
    EXPECT_TRUE(fit->enabled());
    Step();
    EXPECT_GT(box->size().x, before);
    EXPECT_NEAR(box->size().x, static_cast<float>(Even(label->NaturalSize().x)), 1e-3f);
    EXPECT_EQ(label->width(), static_cast<int>(box->size().x)) << "the label is fitted to its box";
    EXPECT_FALSE(fit->enabled());
    EXPECT_FALSE(fit->Dirty);
    ASSERT_NE(Painted("Quitter la partie"), nullptr);

    fit->RefitOnRequest = false;
    // The marker size and the new text together make an unwanted refit visible, as it would
    // replace the 3 x 3.
    box->set_size(Vector3(3, 3, 0));
    label->set_text("Beenden");
    testsupport::Bus()->Dispatch(GameEventId::LanguageChanged, Ref<GameObject>(), nullptr);
    element->SendMessage(LabelBoundsCollider::kRefitMessage);
    element->SendMessage(LabelBoundsCollider::kTextChangedMessage);
    Step();
    EXPECT_EQ(box->size(), Vector3(3, 3, 0));
    EXPECT_FALSE(fit->enabled());
}

TEST_F(LabelBoundsColliderTest, AColliderThatIgnoresRequestsKeepsItsSceneValuesFromTheStart) {
    Label("Continue", Vector3(10, 0, 0));
    const Ref<LabelBoundsCollider> fit = Fitter(false);
    // These frames cover the refit that otherwise happens at the start; the language event
    // afterwards covers the one on request.
    Step(2);
    testsupport::Bus()->Dispatch(GameEventId::LanguageChanged, Ref<GameObject>(), nullptr);
    Step();
    EXPECT_EQ(box->center(), Vector3(7, 7, 0));
    EXPECT_EQ(box->size(), Vector3(3, 3, 0));
}

TEST_F(LabelBoundsColliderTest, ACustomDrawRegionIsMeasuredFromTheDrawingDimensions) {
    const Ref<UILabel> label = Label("Back", Vector3(20, 0, 0));
    label->set_drawRegion(Vector4(0.0f, 0.0f, 0.5f, 1.0f));
    Fitter();
    Step();
    // The region keeps the left half of the label at full height. A width of 40 at x = 20 spans 0
    // to 40, of which 0 to 20 remains: size 20, centre 10.
    EXPECT_NEAR(box->size().x, label->width() * 0.5f, 1e-3f);
    EXPECT_NEAR(box->center().x, 20.0f - label->width() * 0.25f, 1e-3f);
}

}  // namespace
