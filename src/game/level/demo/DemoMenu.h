#pragma once
// The demo level's menu canvas: shows what its buttons, toggle and slider did in a status text,
// and pages its scroll view: the pager buttons step between pages, a newly selected object
// brings its page into view, and a released drag settles on the nearest page. The mouse always
// works it; the keyboard and the pad drive the characters until M hands their keys to the menu
// (the characters then stand), and M again hands them back.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"

namespace game {

class DemoMenu : public MonoBehaviour {
    ENGINE_COMPONENT(DemoMenu, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<Text> status;
    Ref<ScrollRect> pages;
    float settleTime = 0.25f;  // seconds to glide one page

    void ShowMessage(std::string text);
    void ShowVolume(float volume);
    void ShowToggle(bool on);
    void NextPage() { GoTo(page_ + 1); }
    void PreviousPage() { GoTo(page_ - 1); }
    int page() const { return page_; }
    bool keysOnMenu() const { return keysOnMenu_; }
    void SetKeysOnMenu(bool onMenu);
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
    bool wasDragging_ = false;
    Ref<GameObject> lastSelected_;
};

}  // namespace game
