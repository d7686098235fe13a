#pragma once
// The demo level's menu canvas: shows what its buttons, toggle and slider did in a status text,
// and pages its scroll view: the pager buttons step between pages, a newly selected object
// brings its page into view, and a released drag settles on the nearest page.
//
// The menu, the pager and the widget-kit panel make the developer page, which is not shown over
// play: M (or the console's `set demo_dev_page 1`) opens it and hands the keyboard's and the
// pad's keys to the menu (the characters then stand); M again (or `set demo_dev_page 0`) closes
// it and hands the keys back. The mouse works the page while it is open.
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class DemoMenu : public MonoBehaviour {
    ENGINE_COMPONENT(DemoMenu, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The console variable that opens (above 0) and closes the developer page.
    static constexpr const char* kDeveloperPageVariable = "demo_dev_page";

    Ref<Text> status;
    Ref<ScrollRect> pages;
    // The objects shown only while the developer page is open.
    std::vector<Ref<GameObject>> developerPage;
    float settleTime = 0.25f;  // seconds to glide one page

    void ShowMessage(std::string text);
    void ShowVolume(float volume);
    void ShowToggle(bool on);
    void NextPage() { GoTo(page_ + 1); }
    void PreviousPage() { GoTo(page_ - 1); }
    int page() const { return page_; }
    bool keysOnMenu() const { return keysOnMenu_; }
    void SetKeysOnMenu(bool onMenu);
    bool developerPageOpen() const { return pageOpen_; }
    // Shows or hides the page's objects, with the keys on the menu while it is open.
    void SetDeveloperPageOpen(bool open);
    int pageCount() const;

private:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void LateUpdate() override;
    void GoTo(int page);
    // The page holding `go`, or -1.
    int PageOf(const Ref<GameObject>& go) const;

    int page_ = 0;
    bool keysOnMenu_ = false;
    bool pageOpen_ = true;  // until Start closes it
    std::unique_ptr<ConsoleVariable> pageVariable_;
    bool wasDragging_ = false;
    Ref<GameObject> lastSelected_;
};

}  // namespace game
