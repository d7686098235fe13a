#pragma once
// An options page on screen: a paused game whose interface holds the menus (the interface's
// root is the menus' root, as in the game), a settings store, the audio kit's categories, and
// builders for a page's panel, its selector rows and its sliders. Helpers read the painted value
// of a row and the painted font of a label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../menus/MenuTestSupport.h"
#include "game/core/GameOptions.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/ui/widgets/MenuSliderItem.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UIProgressBar.h"
#include "kits/widgets/UISprite.h"

namespace optionstest {

using namespace menutest;
using kits::audio::AudioController;
using kits::widgets::UISlider;

class OptionsPageTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The menus live under the interface, as they do in the game.
        uiRoot->transform()->SetParent(ui->transform(), false);
        std::string config = R"({"categories": [)";
        for (const char* name : {"Music", "Ambience", "MenuMusic", "Effects", "Footsteps", "Interface", "World", "Voice",
                                 "Cinematics"})
            config += std::string(config.back() == '[' ? "" : ",") + R"({"name": ")" + name + R"("})";
        ASSERT_TRUE(AudioController::LoadConfigText(config + "]}"));
        store = SaveGameManager::GetSaveStorage();
        ASSERT_NE(store, nullptr);
        store->DeleteAll();
    }
    void TearDown() override {
        AudioController::Clear();
        MenuTest::TearDown();
    }

    struct Page {
        Ref<GameObject> go;
        Ref<MenuPanel> panel;
        Ref<GameObject> grid;
    };
    // A page's panel (without a tween: it shows at once) and its entry grid; the page's
    // component is added by the caller before the rows.
    Page NewPage(const std::string& name) {
        Page page;
        page.go = Node(menuRoot, name);
        page.go->AddComponent<UIPanel>();
        page.panel = page.go->AddComponent<MenuPanel>();
        page.grid = Node(page.go, "Grid");
        const Ref<UIGrid> layout = page.grid->AddComponent<UIGrid>();
        layout->arrangement = kits::widgets::GridArrangement::Vertical;
        layout->cellHeight = 40.0f;
        return page;
    }
    // A selector row: a caption, a grid of 100-unit cells and a value template.
    Ref<OptionsMenu> AddRow(const Page& page, const std::string& caption) {
        const Ref<GameObject> go = Node(page.grid, caption);
        const Ref<OptionsMenu> row = go->AddComponent<OptionsMenu>();
        row->captionLabel = Node(go, "Caption")->AddComponent<UILabel>();
        row->captionLabel->set_text(caption);
        row->valueGrid = Node(go, "Values")->AddComponent<UIGrid>();
        row->valueGrid->cellWidth = 100.0f;
        const Ref<GameObject> entry = Node(Prefabs(), "Value template");
        entry->AddComponent<UILabel>()->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        entry->AddComponent<ValueEntryMarker>();
        row->valueEntryPrefab = entry;
        row->arrows = {Node(go, "Left"), Node(go, "Right")};
        rows.push_back(row);
        return row;
    }
    // A slider entry: a 200 x 20 track whose foreground shows the value.
    Ref<UISlider> AddSlider(const Page& page, const std::string& name) {
        const Ref<GameObject> go = Node(page.grid, name);
        go->AddComponent<MenuSliderItem>();
        const Ref<kits::widgets::UISprite> track = go->AddComponent<kits::widgets::UISprite>();
        track->set_width(200);
        track->set_height(20);
        const Ref<kits::widgets::UISprite> fill = Node(go, name + " Fill")->AddComponent<kits::widgets::UISprite>();
        fill->set_width(200);
        fill->set_height(20);
        const Ref<UISlider> slider = go->AddComponent<UISlider>();
        slider->foregroundWidget = fill;
        return slider;
    }
    // Starts the rows, fills them with their kinds, then shows the page as a menu shows it.
    void Show(const Page& page, const std::vector<int>& kinds) {
        Step();
        for (size_t i = 0; i < rows.size() && i < kinds.size(); ++i) rows[i]->Configure(kinds[i], 30.0f);
        page.panel->Setup();
        Settle();
    }

    // The value text a row shows on screen (painted, not transparent); empty when none.
    static std::string PaintedValue(const Ref<OptionsMenu>& row) {
        for (const OptionValue& v : row->values)
            for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
                if (c.kind == WidgetDrawCommand::Kind::Text && c.widget.get() == v.label.get() && c.color.a > 0.01f)
                    return v.text;
        return {};
    }
    static std::vector<std::string> PaintedValues(const std::vector<Ref<OptionsMenu>>& shown) {
        std::vector<std::string> out;
        for (const Ref<OptionsMenu>& row : shown) out.push_back(PaintedValue(row));
        return out;
    }
    // The font name a label is painted in; "-" when it is not painted.
    static std::string PaintedFont(const Ref<UILabel>& label) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.widget.get() == label.get()) return c.fontName;
        return "-";
    }
    // The painted width of a slider's foreground.
    static float PaintedFill(const Ref<UISlider>& slider) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.widget.get() == slider->foregroundWidget.get()) return c.rect.width;
        return -1.0f;
    }
    // Steps a row once, as the panel's increase message does.
    void StepRow(const Ref<OptionsMenu>& row, const Ref<MenuPanel>& panel, int direction = 1) {
        const auto it = std::find(panel->items.begin(), panel->items.end(), row->gameObject());
        if (it != panel->items.end()) panel->SelectIndex(int(it - panel->items.begin()));
        if (direction < 0) row->Previous();
        else row->Next();
        Settle();
    }
    static float Volume(const char* category) { return AudioController::GetCategoryVolume(category); }

    AsyncSaveWriter* store = nullptr;
    std::vector<Ref<OptionsMenu>> rows;
};

}  // namespace optionstest
