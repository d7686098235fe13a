#pragma once
// A snapping paged view on the 800 x 600 canvas bench: a 200 x 200 view at the screen's centre
// over a strip of 200 x 200 pages laid out by a SnappingLayoutGroup (page i's centre at 100 +
// 200 i along the strip), no mask, so the neighbours of the page in view are painted and can
// be clicked. Tests read where the pages are painted.
#include <string>
#include <vector>

#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/UiTestSupport.h"
#include "game/ui/widgets/SnappingScrollRect.h"

namespace snaptest {

using namespace engine;

class SnappingViewTest : public uitest::UiTest {
protected:
    // Builds the view with `pages` pages of type P (a SnapPageItem); vertical pages stack down.
    template <class P = game::SnapPageItem>
    void Build(int pages, bool vertical = false, int startPage = 0) {
        view = MakeRect(root, "view", {0, 0}, {200, 200});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<game::SnappingScrollRect>();
        scroll->set_horizontal(!vertical);
        scroll->set_vertical(vertical);
        scroll->startPage = startPage;
        content = MakeRect(view, "content", {0, 0}, {200, 200});
        if (vertical) {
            content->set_sizeDelta({200, 200.0f * pages});
            content->set_pivot({0.5f, 1.0f});
        } else {
            content->set_sizeDelta({200.0f * pages, 200});
            content->set_pivot({0.0f, 0.5f});
        }
        content->set_anchoredPosition({0, 0});
        layout = content->gameObject()->AddComponent<game::SnappingLayoutGroup>();
        layout->orientation = vertical ? 1 : 0;
        layout->set_childControlWidth(false);
        layout->set_childControlHeight(false);
        layout->set_childForceExpandWidth(false);
        layout->set_childForceExpandHeight(false);
        scroll->set_content(content);
        scroll->pageLayout = layout;
        for (int i = 0; i < pages; ++i) {
            Ref<RectTransform> page = MakeRect(content, PageName(i), {0, 0}, {200, 200});
            Ref<Image> image = page->gameObject()->AddComponent<Image>();
            image->set_color(Color(0.1f * float(i), 0.5f, 1.0f - 0.1f * float(i), 1.0f));
            items.push_back(page->gameObject()->AddComponent<P>());
        }
        scroll->onPageChanged.AddListener([this](int page) { pageChanges.push_back(page); });
        scroll->onPageSettled.AddListener([this](Ref<game::SnapPageItem> page) { settled.push_back(page); });
        scroll->onScrollStarted.AddListener([this] { ++scrollsStarted; });
    }
    static std::string PageName(int i) { return "page" + std::to_string(i); }

    // The centre of a page as painted, in screen pixels (origin bottom-left).
    static Vector2 PaintedCentre(const std::string& name) {
        CanvasDrawList::Build();
        const CanvasDrawCommand* c = CanvasDrawList::Find(name);
        EXPECT_NE(c, nullptr) << name << " is not painted";
        return c ? c->rect.center() : Vector2(-1e6f, -1e6f);
    }
    // The name of the page painted at the view's centre.
    static std::string PaintedAtCentre() {
        CanvasDrawList::Build();
        for (const CanvasDrawCommand& c : CanvasDrawList::Commands())
            if (c.name.rfind("page", 0) == 0 && std::fabs(c.rect.center().x - 400) < 1 && std::fabs(c.rect.center().y - 300) < 1)
                return c.name;
        return "";
    }
    // Presses at `from`, moves by `delta` in `frames` even steps, holds still `hold` frames,
    // releases.
    void Drag(Vector2 from, Vector2 delta, int frames, int hold = 0) {
        input->MoveMouse(from);
        input->Press(KeyCode::Mouse0);
        Step();
        for (int i = 1; i <= frames; ++i) {
            input->MoveMouse(from + delta * (float(i) / float(frames)));
            Step();
        }
        Step(hold);
        input->Release(KeyCode::Mouse0);
        Step();
    }
    float ContentX() const { return content->anchoredPosition().x; }
    float ContentY() const { return content->anchoredPosition().y; }

    Ref<RectTransform> view, content;
    Ref<game::SnappingScrollRect> scroll;
    Ref<game::SnappingLayoutGroup> layout;
    std::vector<Ref<game::SnapPageItem>> items;
    std::vector<int> pageChanges;
    std::vector<Ref<game::SnapPageItem>> settled;
    int scrollsStarted = 0;
};

}  // namespace snaptest
