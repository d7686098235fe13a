/*
 * Does two jobs that share the status text: paging a scroll view, and switching the keys between
 * play and the menu. Buttons, a released drag and a new selection only choose page_ through GoTo;
 * LateUpdate then glides the view toward it. Whether the developer page is open is kept in
 * pageOpen_, which Update brings into line with the M key and the console variable.
 */
#include "demo/DemoMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/input/InputWrapper.h"

namespace game {

void DemoMenu::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("status", status);
    r.Field("pages", pages);
    r.Field("settleTime", settleTime);
    r.Field("developerPage", developerPage);
    r.Method("ShowMessage", &DemoMenu::ShowMessage);
    r.Method("ShowVolume", &DemoMenu::ShowVolume);
    r.Method("ShowToggle", &DemoMenu::ShowToggle);
    r.Method("NextPage", &DemoMenu::NextPage);
    r.Method("PreviousPage", &DemoMenu::PreviousPage);
}

void DemoMenu::ShowMessage(std::string text) {
    if (status) status->set_text(text);
}

void DemoMenu::ShowVolume(float volume) {
    // Rounded to the nearest percent: 0.456 shows as 46%.
    if (status) status->set_text("Volume " + std::to_string(int(std::lround(volume * 100.0f))) + "%");
}

void DemoMenu::ShowToggle(bool on) {
    if (status) status->set_text(on ? "Subtitles on" : "Subtitles off");
}

int DemoMenu::pageCount() const {
    if (!pages || !pages->content()) return 0;
    return pages->content()->transform()->childCount();
}

void DemoMenu::GoTo(int page) {
    const int n = pageCount();
    if (n == 0) return;
    // Stepping past either end stays on the last or first page; pages count from 0 but are shown
    // from 1.
    page_ = std::clamp(page, 0, n - 1);
    if (status) status->set_text("Page " + std::to_string(page_ + 1) + " of " + std::to_string(n));
}

int DemoMenu::PageOf(const Ref<GameObject>& go) const {
    if (!go || !pages || !pages->content()) return -1;
    const Transform* content = pages->content()->transform().get();
    // Climbs until the parent is the content, so a button deep inside a page yields that page's
    // index. The content itself, or an object outside it, runs past the root and yields -1.
    for (Transform* t = go->transform().get(); t; t = t->parentPtr_())
        if (t->parentPtr_() == content) return t->GetSiblingIndex();
    return -1;
}

void DemoMenu::Start() {
    pageVariable_ = std::make_unique<ConsoleVariable>(kDeveloperPageVariable, 0);
    // keysOnMenu_ is still false here, so this switches the navigation module off without touching
    // the input block or the status text.
    SetDeveloperPageOpen(false);
}

void DemoMenu::Update() {
    // Through the game's gate, which the open developer console closes (the page's own input
    // block is not the gate's, so M still closes the page).
    if (InputWrapper::GetKeyDown(KeyCode::M, false)) {
        SetDeveloperPageOpen(!pageOpen_);
    } else if (pageVariable_ && pageVariable_->get_IsBound() && (pageVariable_->get_IntValue() > 0) != pageOpen_) {
        SetDeveloperPageOpen(pageVariable_->get_IntValue() > 0);
    }
}

void DemoMenu::OnDisable() {
    // Hands the keys back so that the input block does not outlast the enabled menu.
    if (keysOnMenu_) SetKeysOnMenu(false);
}

void DemoMenu::SetDeveloperPageOpen(bool open) {
    pageOpen_ = open;
    for (const Ref<GameObject>& go : developerPage)
        if (go) go->SetActive(open);
    // When M opens the page while the variable reads 0, it is set to 1 here; otherwise Update
    // would see the old 0 next frame and close the page again.
    if (pageVariable_ && (pageVariable_->get_IntValue() > 0) != open) pageVariable_->SetInt(open ? 1 : 0);
    SetKeysOnMenu(open);
}

void DemoMenu::SetKeysOnMenu(bool onMenu) {
    const bool changed = onMenu != keysOnMenu_;
    keysOnMenu_ = onMenu;
    if (const Ref<EventSystem> es = EventSystem::current())
        if (const Ref<NavigationInputModule> keys = es->GetComponent<NavigationInputModule>()) keys->set_enabled(onMenu);
    if (changed) InputWrapper::SetInputBlocked(onMenu, InputBlockSource::Game);
    if (changed && status) status->set_text(onMenu ? "Keys on the menu (M: back to play)" : "Keys on play (M: menu)");
}

void DemoMenu::LateUpdate() {
    const int n = pageCount();
    // A single page would make step divide by zero. A count of 2 or more also proves that pages is
    // set, which the dereference below relies on.
    if (n < 2) return;
    ScrollRect& view = *pages;
    const float step = 1.0f / float(n - 1);
    // A drag just released picks the nearest page, leaning the way it was thrown.
    if (wasDragging_ && !view.isDragging_()) {
        const float at = view.horizontalNormalizedPosition() / step;
        // With three pages a position of 0.6 is page 1.2; thrown with a velocity below -200 it
        // becomes 1.7 and settles on page 2, while a slow release settles on page 1.
        const float lean = view.velocity().x < -200.0f ? 0.5f : view.velocity().x > 200.0f ? -0.5f : 0.0f;
        GoTo(int(std::lround(at + lean)));
    }
    wasDragging_ = view.isDragging_();
    // A newly selected object (moved to with the keys or a pad) brings its page into view.
    Ref<EventSystem> es = EventSystem::current();
    const Ref<GameObject> selected = es ? es->currentSelectedGameObject() : Ref<GameObject>();
    if (!(selected == lastSelected_)) {
        // Remembered even during a drag, so a selection made then does not pull the view away
        // after the release.
        lastSelected_ = selected;
        const int p = PageOf(selected);
        if (p >= 0 && !wasDragging_) GoTo(p);
    }
    if (wasDragging_) return;
    const float target = float(page_) * step;
    const float now = view.horizontalNormalizedPosition();
    if (std::fabs(now - target) < 1e-4f) return;
    view.StopMovement();
    // With three pages and 0.25 seconds the speed is 0.5 / 0.25 = 2 per second, so two pages take
    // twice as long as one. Unscaled time keeps the glide going when the game's time is slowed or
    // stopped.
    const float speed = settleTime > 0.0f ? step / settleTime : 1e6f;
    view.set_horizontalNormalizedPosition(Mathf::MoveTowards(now, target, speed * Time::unscaledDeltaTime()));
}

}  // namespace game
