#pragma once
// Small components of the options panels: the achievements notice opener (event 73 opens its
// notice as a child of its panel, only while that panel is current), a hook that only listens to
// its panel's shows, and the vibration mirror (the option shows the input service's flag at each
// show of its panel), and the page tab (an options entry that, highlighted, has a child switcher
// show the page it opens).
#include <string>

#include "engine/object/Component.h"
#include "game/core/EventManager.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class ChildSwitcher;
class MenuPanel;

class AchievementsNoticeOpener : public MonoBehaviour {
    ENGINE_COMPONENT(AchievementsNoticeOpener, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void OnAchievementsUnavailable(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    Ref<GameObject> noticePrefab;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    EventSubscription events_;
};

class PanelShownHook : public MonoBehaviour {
    ENGINE_COMPONENT(PanelShownHook, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    Ref<MenuPanel> panel;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnShown(Ref<MenuPanel>) {}
};

class VibrationOptionMirror : public MonoBehaviour {
    ENGINE_COMPONENT(VibrationOptionMirror, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Refresh(Ref<MenuPanel> shownPanel);

    Ref<MenuPanel> panel;
    int optionItem = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// On an entry of an options panel: highlighted, the entry has the switcher show its page's
// child (switched in the next update; an empty page leaves every child off).
class OptionsPageTab : public MonoBehaviour {
    ENGINE_COMPONENT(OptionsPageTab, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // The entry's highlight message.
    void SetHighlighted(bool on);

    Ref<ChildSwitcher> switcher;
    std::string page;
};

}  // namespace game
