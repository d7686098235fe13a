// The layout check over both UI systems' painted texts: a page whose texts sit apart inside their
// panel passes; texts painted on top of each other, a text running out of its panel, a widget
// label over a canvas text fail, each fault naming the texts; a text hidden under an opaque page
// painted over it is not seen, so it overlaps nothing.
#include "kits/widgets/PaintedLayoutCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/WidgetFixture.h"

namespace {

using namespace widgetstest;
using Kind = LayoutFault::Kind;

// A canvas text (or, with `widget`, a widget label) placed at the centre of the screen plus `at`.
struct PlacedText {
    std::string text;
    Vector2 at;
    Vector2 size{160, 30};
    bool widget = false;
};

struct LayoutCase {
    const char* name;
    std::vector<PlacedText> texts;
    bool opaquePageOverTheFirst = false;  // an opaque page, sorted above, hides the first text
    std::vector<Kind> faults;
};

class PaintedLayoutCheckTest : public WidgetTest {
protected:
    // An overlay canvas holding a 400 x 200 panel image at the screen's centre: see-through (as
    // the widgets under an overlay canvas are seen through it), or opaque, hiding what is under it.
    Ref<RectTransform> Page(const std::string& name, int sortingOrder, Vector2 panelSize = {400, 200}, bool opaque = false) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->AddComponent<Canvas>()->set_sortingOrder(sortingOrder);
        const Ref<RectTransform> panel = Rect(go->GetComponent<RectTransform>(), name + " Panel", {0, 0}, panelSize);
        panel->gameObject()->AddComponent<Image>()->set_color(Color(0.1f, 0.1f, 0.2f, opaque ? 1.0f : 0.7f));
        return panel;
    }
    static Ref<RectTransform> Rect(const Ref<RectTransform>& parent, const std::string& name, Vector2 at, Vector2 size) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        const Ref<RectTransform> rt = go->AddComponent<RectTransform>();
        rt->set_anchorMin({0.5f, 0.5f});
        rt->set_anchorMax({0.5f, 0.5f});
        rt->set_anchoredPosition(at);
        rt->set_sizeDelta(size);
        return rt;
    }
    void Place(const Ref<RectTransform>& panel, const PlacedText& t) {
        if (t.widget) {
            const Ref<UILabel> label = AddWidget<UILabel>(t.text + " Label", int(t.size.x), int(t.size.y), {t.at.x, t.at.y, 0});
            label->set_text(t.text);
            label->set_fontSize(20);
            label->set_alignment(LabelAlignment::Center);
            return;
        }
        const Ref<Text> text = Rect(panel, t.text + " Text", t.at, t.size)->gameObject()->AddComponent<Text>();
        text->set_text(t.text);
        text->set_fontSize(20);
        text->set_alignment(TextAnchor::MiddleCenter);
        text->set_horizontalOverflow(HorizontalWrapMode::Overflow);
    }
};

TEST_F(PaintedLayoutCheckTest, TextsApartInTheirPanelPassAndOverlapsAndOverrunsAreNamed) {
    const LayoutCase cases[] = {
        {"apart in the panel", {{"Language", {-100, 0}}, {"English", {100, 0}}}, false, {}},
        {"label and value on top of each other", {{"Language", {0, 0}}, {"ENGLISH", {0, 0}}}, false, {Kind::Overlap}},
        {"a text far wider than its panel", {{"A caption far too long for the panel it sits in", {0, 60}, {160, 30}}}, false,
         {Kind::OutsideBox}},
        {"a widget label over a canvas text", {{"Resume", {0, 0}}, {"Paused", {0, 0}, {160, 30}, true}}, false, {Kind::Overlap}},
        {"a text hidden under an opaque page", {{"Start", {0, 0}}, {"Options", {0, 0}}}, true, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<RectTransform> panel = Page("Page", 0);
        Ref<RectTransform> cover;
        for (size_t i = 0; i < c.texts.size(); ++i) {
            if (i == 1 && c.opaquePageOverTheFirst) cover = Page("Cover", 5, {400, 200}, true);
            Place(cover ? cover : panel, c.texts[i]);
        }
        Step(2);
        const PaintedFrame frame = CollectPaintedFrame();
        const std::vector<LayoutFault> faults = FindLayoutFaults(frame);
        std::vector<Kind> kinds;
        std::string described;
        for (const LayoutFault& f : faults) {
            kinds.push_back(f.kind);
            described += f.Describe(float(Screen::height())) + "\n";
        }
        EXPECT_EQ(kinds, c.faults) << described;
        for (const LayoutFault& f : faults) {
            // The message names what is painted and where, as a screenshot shows it.
            EXPECT_NE(described.find("\"" + f.text.text + "\""), std::string::npos) << described;
            if (f.kind == Kind::Overlap) EXPECT_NE(described.find("\"" + f.other.text + "\""), std::string::npos);
            if (f.kind == Kind::OutsideBox) EXPECT_EQ(f.text.boxName, "Page Panel");
        }
        if (c.opaquePageOverTheFirst) {
            ASSERT_EQ(frame.texts.size(), 1u) << "the text under the page is not seen";
            EXPECT_EQ(frame.texts[0].text, "Options");
        }
        for (const char* name : {"Page", "Cover"})
            while (const Ref<GameObject> go = GameObject::Find(name)) Object::DestroyImmediate(go);
        for (const PlacedText& t : c.texts)
            if (t.widget) Object::DestroyImmediate(GameObject::Find(t.text + " Label"));
        Step();
    }
}

// Where a text is painted: the lines as wide as they are measured, placed by the alignment.
TEST_F(PaintedLayoutCheckTest, AnInkBoxIsWhereTheLineIsPaintedNotTheTextsRect) {
    const Ref<RectTransform> panel = Page("Page", 0, {600, 200});
    const Ref<Text> text = Rect(panel, "Left", {0, 0}, {400, 40})->gameObject()->AddComponent<Text>();
    text->set_text("Back");
    text->set_fontSize(20);
    text->set_alignment(TextAnchor::MiddleLeft);
    Step(2);
    const PaintedFrame frame = CollectPaintedFrame();
    ASSERT_EQ(frame.texts.size(), 1u);
    const PaintedText& t = frame.texts[0];
    // The rect spans x 440..840 on the 1280-wide screen; the word starts at its left edge.
    EXPECT_NEAR(t.ink.x, 440.0f, 1.0f);
    EXPECT_GT(t.ink.width, 20.0f);
    EXPECT_LT(t.ink.width, 80.0f) << "one short word, not the whole rect";
    EXPECT_GT(t.ink.y, 360.0f - 20.0f);
    EXPECT_LT(t.ink.yMax(), 360.0f + 20.0f);
    EXPECT_EQ(t.boxName, "Page Panel");
}

}  // namespace
