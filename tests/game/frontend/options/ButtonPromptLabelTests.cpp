// The controls legend: the painted key names of the keyboard, the controller picture for pads,
// the language's picture set.
#include "game/frontend/menus/ButtonPromptLabel.h"

#include <gtest/gtest.h>

#include "InputOptionsTestSupport.h"
#include "kits/widgets/UISprite.h"

namespace {

using namespace inputoptionstest;
using engine::KeyCode;
using kits::widgets::UISprite;

// Opens a panel with a controls legend and reads back what is painted. The legend refreshes when
// its panel shows, so each test sets up the device first, then opens the panel or calls Reshow,
// and then looks at the labels and the picture.
class ButtonPromptLabelTest : public InputOptionsTest {
protected:
    // A panel with a legend of the ten labels; the picture sets' codes as given.
    Ref<MenuPanel> OpenWithLegend(std::vector<std::string> codes) {
        // The legend is wired up completely on a prefab before the panel opens, because the first
        // show already fills in the labels and picks the picture.
        const Ref<GameObject> prefab = PanelPrefab("Legend panel", {"Back"});
        const Ref<GameObject> go = Node(prefab, "Legend");
        const Ref<ButtonPromptLabel> legend = go->AddComponent<ButtonPromptLabel>();
        legend->panel = prefab->GetComponent<MenuPanel>();
        const Ref<UISprite> picture = Node(go, "Picture")->AddComponent<UISprite>();
        picture->set_width(64);
        picture->set_height(32);
        legend->picture = picture;
        for (const std::string& code : codes) {
            // Each picture name carries its kind and its language code, so a painted name such as
            // keys_xx tells both which device and which set was chosen.
            PromptPictureSet set;
            set.languageCode = code;
            set.keyboardPicture = "keys_" + code;
            set.controllerPicture = "pad_" + code;
            set.controllerPictureAlt = "pad_alt_" + code;
            legend->pictureSets.push_back(set);
        }
        // The labels are created in this order, and PaintedKeys returns them in it. Changing the
        // order here means changing the expected key list as well.
        Ref<UILabel>* labels[] = {&legend->axis11PositiveLabel, &legend->axis11NegativeLabel, &legend->axis10NegativeLabel,
                                  &legend->axis10PositiveLabel, &legend->button1Label,        &legend->button2Label,
                                  &legend->button3Label,        &legend->button5Label,        &legend->button19Label,
                                  &legend->button16Label};
        int n = 0;
        for (Ref<UILabel>* label : labels) {
            *label = Node(go, "Label" + std::to_string(n++))->AddComponent<UILabel>();
            (*label)->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
            (*label)->set_text("old");
        }
        // The tests need the legend of the panel that was opened, not the one built on the prefab,
        // so it is looked up again there. The search includes inactive objects, since a legend may
        // be hidden.
        const Ref<MenuPanel> panel = Open(prefab);
        legendOn = panel->GetComponentInChildren<ButtonPromptLabel>(true);
        return panel;
    }
    // The painted label texts of the legend, in field order.
    std::vector<std::string> PaintedKeys() {
        std::vector<std::string> out;
        // Painted looks for a text, not for a certain label, so a hidden label could match text
        // painted by another widget. The check for an active object removes such matches.
        for (const Ref<UILabel>& label : legendOn->GetComponentsInChildren<UILabel>(true))
            if (Painted(label->text()) && label->gameObject()->activeInHierarchy()) out.push_back(label->text());
        return out;
    }
    // Returns the first sprite in the draw list, or an empty string if none is painted. It relies
    // on the legend's picture being the first sprite drawn.
    static std::string PaintedSprite() {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (!c.sprite.empty()) return c.sprite;
        return {};
    }
    // Showing the content triggers the legend's refresh, and the frame after it renews the draw
    // list the checks read.
    void Reshow(const Ref<MenuPanel>& panel) {
        panel->ShowContent(false);
        Step();
    }
    Ref<ButtonPromptLabel> legendOn;
};

TEST_F(ButtonPromptLabelTest, TheKeyboardShowsTheKeysBoundNowAndARemapAtTheNextShow) {
    // Comes before the panel opens, since the device in use at the show decides between key names
    // and the controller picture.
    UseKeyboard(true);
    const Ref<MenuPanel> panel = OpenWithLegend({"xx", "yy"});
    EXPECT_EQ(PaintedKeys(), (std::vector<std::string>{"W", "S", "A", "D", "SPACE", "Q", "E", "F", "ESCAPE", InputNames::GetKeyName(0, true)}))
        << "action 16 has no keyboard key: code 0's name";
    EXPECT_EQ(PaintedSprite(), "keys_xx") << "a language without its set takes the first";

    Device().AddButtonBinding(1, 1, static_cast<int>(KeyCode::J), 1.0f);
    Device().RemoveButtonBindingByKey(1, static_cast<int>(KeyCode::Space));
    // Return is removed along with Space so that J is what remains to be named; with Return still
    // bound, its name could appear instead.
    Device().RemoveButtonBindingByKey(1, static_cast<int>(KeyCode::Return));
    Step();
    EXPECT_TRUE(Visible("SPACE")) << "the legend follows only its panel's shows";
    Reshow(panel);
    EXPECT_TRUE(Visible("J"));
    EXPECT_FALSE(Visible("SPACE"));
}

TEST_F(ButtonPromptLabelTest, APadHidesTheLabelsBehindTheControllerPictureAndNoDeviceKeepsTheTexts) {
    const Ref<MenuPanel> panel = OpenWithLegend({"xx"});
    // The labels start with the text "old", so an empty list also shows that none of them was
    // painted as built.
    EXPECT_TRUE(PaintedKeys().empty());
    EXPECT_EQ(PaintedSprite(), "pad_xx");

    UseKeyboard(true);
    Reshow(panel);
    EXPECT_EQ(PaintedKeys().size(), 10u) << "back with the keyboard";
    EXPECT_EQ(PaintedSprite(), "keys_xx");

    Device().AddButtonBinding(1, 1, static_cast<int>(KeyCode::J), 1.0f);
    // Without the player there is no device to ask. The legend then keeps the state of its last
    // show, which was the keyboard: labels visible, texts unchanged and the same picture.
    LocalPlayerManager::get_Instance()->RemovePlayerAt(0);
    Reshow(panel);
    EXPECT_EQ(PaintedKeys().size(), 10u) << "no device: the labels show";
    EXPECT_TRUE(Visible("SPACE")) << "with their old texts";
    EXPECT_EQ(PaintedSprite(), "keys_xx");
}

}  // namespace
