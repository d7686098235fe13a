/*
 * Builds a running game for page tests and reads back what the canvas paints. SetUp writes the
 * language files, loads the sound list, selects English and points the interface at the base
 * fixture's stack and canvas. A test then makes pages with Strip, hangs dots on them with
 * PageDots, and asks PaintedPage which page is visible or Sounds how many clips of one id are
 * playing. The sound list is global state, so TearDown clears it before the base fixture goes.
 */
#pragma once
// The running game of the screen tests (save game manager, in-game interface, a menu canvas on
// an 800 x 600 screen with a panel stack, a scripted pad) with three languages (English,
// French, German; English current), the interface's stack and roots on the canvas, and small
// snapping strips of value pages to build pages from. Strips are read as the canvas paints them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/data/LocalisationManager.h"
#include "game/frontend/menus/ScreenTestSupport.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/ConfirmDialog.h"
#include "game/ui/widgets/PageControls.h"
#include "game/ui/widgets/SmallWidgets.h"
#include "game/ui/widgets/SnappingScrollRect.h"
#include "kits/audio/AudioController.h"
#include "support/RootServices.h"

namespace frontendtest {

using namespace game;

// Sounds counts objects that are still playing, so the length is long: a short clip could end
// before a test counts it.
constexpr const char* kSounds = R"({ "categories": [ { "name": "UI", "items": [
    { "id": "ui_click", "subItems": [ { "length": 30.0 } ] },
    { "id": "ui_slider", "subItems": [ { "length": 30.0 } ] },
    { "id": "ui_accept", "subItems": [ { "length": 30.0 } ] },
    { "id": "ui_back", "subItems": [ { "length": 30.0 } ] } ] } ] })";

class FrontEndTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        // The base comes first because the stack and the canvas object used below are its members.
        ScreenTest::SetUp();
        std::string error;
        ASSERT_TRUE(kits::audio::AudioController::LoadConfigText(kSounds, &error)) << error;
        std::filesystem::create_directories(PlatformPaths::GetLocalisationFolder() + PlatformPaths::GetLocalisationSubfolder());
        // The key "entry" repeats because the list is a run of entries, not a map. A reader that
        // kept only the last of equal keys would know German alone.
        engine::File::WriteAllText(PlatformPaths::GetLanguageListPath(), R"({
            "entry": {"name": "English", "choice": "English", "code": "en", "key": "LANG_EN", "font": "F", "smallFont": "F"},
            "entry": {"name": "Francais", "choice": "French", "code": "fr", "key": "LANG_FR", "font": "F", "smallFont": "F"},
            "entry": {"name": "Deutsch", "choice": "German", "code": "de", "key": "LANG_DE", "font": "F", "smallFont": "F"}})");
        // Each table holds the same key with its language code in the text, such as "insights fr",
        // so a painted label tells which language is loaded.
        for (const char* code : {"en", "fr", "de"})
            engine::File::WriteAllText(LocalisationManager::GetTablePath(code),
                                       std::string(R"({"entry": {"key": "UI_INSIGHTS", "text": "insights )") + code + R"("}})");
        options = GameRoot::Find<GameOptions>();
        ASSERT_NE(options, nullptr);
        localisation = GameRoot::Find<LocalisationManager>();
        ASSERT_NE(localisation, nullptr);
        // Language() reads the localisation pointer, so this has to come after the pointer is
        // found and checked.
        ASSERT_TRUE(options->SetLanguage(Language("en")));
        ui = testsupport::RootComponent<InGameUIManager>();
        ASSERT_TRUE(ui);
        // The interface shares the base fixture's stack, and both roots are the canvas, so panels
        // it places there are children of the canvas that the tests read.
        ui->panelStack = stack;
        ui->panelRoot = canvasObject->transform();
        ui->menuRoot = canvasObject->transform();
    }
    void TearDown() override {
        kits::audio::AudioController::Clear();
        ScreenTest::TearDown();
    }

    // Returns a copy of the entry. An unknown code fails the test through EXPECT and yields an
    // empty LanguageInfo, because ASSERT cannot be used in a function that returns a value.
    LanguageInfo Language(const std::string& code) const {
        const LanguageInfo* found = localisation->FindLanguage(code);
        EXPECT_NE(found, nullptr) << code;
        return found ? *found : LanguageInfo{};
    }
    static int Sounds(const std::string& id) {
        return int(kits::audio::AudioController::GetPlayingAudioObjectsById(id).size());
    }

    // A snapping strip of 100 x 40 pages named `name` + i under the parent at `position`, each
    // page a P (an IntTag carries values[i]); the view shows one page, the neighbours are
    // clipped away.
    template <class P = IntTag>
    Ref<SnappingScrollRect> Strip(const Ref<GameObject>& parent, const std::string& name, const std::vector<int>& values,
                                  Vector2 position = {0, 0}) {
        const Ref<GameObject> viewObject = GameObject::Create(name);
        viewObject->transform()->SetParent(parent->transform(), false);
        const Ref<RectTransform> view = viewObject->AddComponent<RectTransform>();
        view->set_sizeDelta({100, 40});
        view->set_anchoredPosition(position);
        viewObject->AddComponent<Image>();
        viewObject->AddComponent<RectMask2D>();
        const Ref<SnappingScrollRect> strip = viewObject->AddComponent<SnappingScrollRect>();
        strip->set_horizontal(true);
        strip->set_vertical(false);
        const Ref<GameObject> contentObject = GameObject::Create(name + " content");
        contentObject->transform()->SetParent(viewObject->transform(), false);
        const Ref<RectTransform> content = contentObject->AddComponent<RectTransform>();
        // The content is as wide as all its pages side by side: three values give 300 x 40.
        content->set_sizeDelta({100.0f * float(values.size()), 40});
        // With the pivot on the left edge, the content's position is that of its left edge,
        // whatever the number of pages.
        content->set_pivot({0.0f, 0.5f});
        content->set_anchoredPosition({0, 0});
        const Ref<SnappingLayoutGroup> layout = contentObject->AddComponent<SnappingLayoutGroup>();
        // The layout neither sizes nor stretches its children, so each page keeps the 100 x 40
        // given below and stays as wide as the view.
        layout->set_childControlWidth(false);
        layout->set_childControlHeight(false);
        layout->set_childForceExpandWidth(false);
        layout->set_childForceExpandHeight(false);
        strip->set_content(content);
        strip->pageLayout = layout;
        // For the name "a" and values {7, 8} this makes pages "a0" and "a1" carrying 7 and 8.
        // PaintedPage relies on the shared prefix.
        for (size_t i = 0; i < values.size(); ++i) {
            const Ref<GameObject> page = GameObject::Create(name + std::to_string(i));
            page->transform()->SetParent(contentObject->transform(), false);
            page->AddComponent<RectTransform>()->set_sizeDelta({100, 40});
            page->AddComponent<Image>();
            const Ref<P> item = page->AddComponent<P>();
            // Other page types need no value member; for them the values only set the number of
            // pages.
            if constexpr (std::is_same_v<P, IntTag>) item->value = values[i];
        }
        return strip;
    }
    // A page indicator of `count` dots under the parent, following the strip.
    static Ref<PageDotsSlider> PageDots(const Ref<GameObject>& parent, const Ref<SnappingScrollRect>& strip, int count) {
        const Ref<GameObject> dotsObject = Box(parent, "dots")->gameObject();
        // The object stays inactive until the dots and the strip are set, so the component wakes
        // with both in place. The count is not compared with the strip's pages; the caller has to
        // match them.
        dotsObject->SetActive(false);
        const Ref<PageDotsSlider> dots = dotsObject->AddComponent<PageDotsSlider>();
        for (int i = 0; i < count; ++i) {
            const Ref<Image> dot = Picture(dotsObject, "dot" + std::to_string(i));
            const Ref<SpriteToggle> toggle = dot->gameObject()->AddComponent<SpriteToggle>();
            toggle->image = dot;
            dots->dots.push_back(toggle);
        }
        dots->scrollView = strip;
        dotsObject->SetActive(true);
        return dots;
    }
    // The page of the strip painted inside the strip's view (its name), or "": the neighbours
    // lie outside it.
    static std::string PaintedPage(const Ref<SnappingScrollRect>& strip) {
        // The draw list is a snapshot, so it is rebuilt to show the state of this moment.
        CanvasDrawList::Build();
        const CanvasDrawCommand* view = CanvasDrawList::Find(strip->gameObject()->name());
        if (view == nullptr) return "";
        const std::string prefix = strip->gameObject()->name();
        // A page counts when its name starts with the strip's name, it is not fully transparent,
        // and its centre lies in the view. With a view from x 0 to 100, a page centred at 50 is
        // found and its neighbour at 150 is not. The first match in paint order wins, so strips
        // that overlap need names of which neither begins with the other.
        for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
            if (c.name.rfind(prefix, 0) == 0 && c.name != prefix && c.color.a > 0.0f && view->rect.Contains(c.rect.center()))
                return c.name;
        return "";
    }

    // Plain pointers to components found through the root; the fixture does not own them, and they
    // are valid only once SetUp has run.
    GameOptions* options = nullptr;
    LocalisationManager* localisation = nullptr;
    Ref<InGameUIManager> ui;
};

}  // namespace frontendtest
