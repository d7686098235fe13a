#pragma once
// The menu fixture with a scripted keyboard beside the two pads, the shipped bindings on the
// shared device, a recorder of platform messages, and builders for the input options' panels:
// on/off selectors with pre-placed value entries, a slider, button entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../menus/MenuTestSupport.h"
#include "engine/io/Files.h"
#include "game/core/platform/HandlerStack.h"
#include "game/frontend/OptionPages.h"
#include "game/input/InputPaths.h"
#include "game/ui/widgets/MenuSliderItem.h"

namespace inputoptionstest {

using namespace menutest;

// Records the platform messages it hears.
class MessageLog : public IPlatformMessageHandler {
public:
    void Handle(int code, int, GameEventArgs*) override { codes.push_back(code); }
    int Count(int code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int> codes;
};

class InputOptionsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        InputManager* manager = InputWrapper::get_InputManager();
        Device().CopyFrom(InputDevice::TableLists{});
        ASSERT_EQ(Device().ApplyBindingsText(engine::File::ReadAllText(InputPaths::DefaultBindingsFile())), 0);
        auto k = std::make_unique<ScriptedKeyboard>(kKeyboardControllerId, &manager->get_Device());
        keyboard = k.get();
        manager->AddController(std::move(k));
        HandlerStack::Get()->Register(&messages);
    }
    void TearDown() override {
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(&messages);
        MenuTest::TearDown();
    }
    static InputDevice& Device() { return InputWrapper::get_InputManager()->get_Device(); }
    // Player 1 plays with the keyboard (true) or pad A.
    static void UseKeyboard(bool on) { LocalPlayerManager::get_Instance()->GetPlayer(0)->set_Id(on ? kKeyboardControllerId : kPadA); }

    // An on/off selector whose value entries lie in place: the texts in order, each entry's value
    // the matching bool.
    Ref<OptionsMenu> AddSwitch(const Ref<GameObject>& grid, const std::string& caption, std::vector<std::string> texts,
                               std::vector<int> on) {
        const Ref<GameObject> go = Node(grid, caption);
        const Ref<OptionsMenu> option = go->AddComponent<OptionsMenu>();
        option->kind = 99;
        option->captionLabel = Node(go, "Caption")->AddComponent<UILabel>();
        option->captionLabel->set_text(caption);
        option->valueGrid = Node(go, "Values")->AddComponent<UIGrid>();
        option->valueGrid->cellWidth = 100.0f;
        for (size_t i = 0; i < texts.size(); ++i) {
            const Ref<GameObject> entry = Node(option->valueGrid->gameObject(), "Value" + std::to_string(i));
            const Ref<UILabel> label = entry->AddComponent<UILabel>();
            label->set_text(texts[i]);
            label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
            if (i > 0) label->set_alpha(0.0f);  // one value shows at a time
            entry->AddComponent<ValueEntryMarker>()->number = int(i);
            OptionValue v;
            v.text = texts[i];
            v.isOn = on[i];
            v.label = label;
            option->values.push_back(v);
        }
        return option;
    }
    Ref<OptionsMenu> AddOffOn(const Ref<GameObject>& grid, const std::string& caption) {
        return AddSwitch(grid, caption, {caption + " off", caption + " on"}, {0, 1});
    }
    static Ref<MenuSliderItem> AddSlider(const Ref<GameObject>& grid, const std::string& caption) {
        const Ref<GameObject> go = Node(grid, caption);
        const Ref<MenuSliderItem> slider = go->AddComponent<MenuSliderItem>();
        Node(go, "Caption")->AddComponent<UILabel>()->set_text(caption);
        // Eleven steps: one step moves 0.1.
        const Ref<kits::widgets::UISlider> bar = Node(go, "Bar")->AddComponent<kits::widgets::UISlider>();
        bar->numberOfSteps = 11;
        slider->slider = bar;
        return slider;
    }
    static Ref<ThumbnailWidget> AddButton(const Ref<GameObject>& grid, const std::string& text, MenuCommand command) {
        const Ref<GameObject> entry = Node(grid, text);
        const Ref<ThumbnailWidget> button = entry->AddComponent<ThumbnailWidget>();
        button->info.command = command;
        const Ref<UILabel> label = Node(entry, "Label")->AddComponent<UILabel>();
        label->set_text(text);
        label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
        button->titleLabel = label;
        return button;
    }
    // An empty panel template and its entry grid.
    Ref<GameObject> EmptyPanel(const std::string& name) { return PanelPrefab(name, {}); }
    static Ref<GameObject> GridOf(const Ref<GameObject>& panel) { return panel->transform()->Find("Grid")->gameObject(); }

    ScriptedKeyboard* keyboard = nullptr;
    MessageLog messages;
};

}  // namespace inputoptionstest
