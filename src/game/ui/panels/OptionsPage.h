#pragma once
// The base of the options pages: what a menu panel asks of the page on it.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class AsyncSaveWriter;
class MenuPanel;
class OptionsMenu;

// What every options page answers to the panel it sits on.
class OptionsPage : public MonoBehaviour {
    ENGINE_COMPONENT(OptionsPage, MonoBehaviour)
public:
    virtual bool HasChanges(MenuPanel& /*panel*/) { return false; }
    virtual void Apply(MenuPanel& /*panel*/) {}
    // The page's place in the order a panel asks and settles its pages (lowest first; each of
    // the kPanelRanks places holds one page kind); -1: the panel does not ask it.
    static constexpr int kPanelRanks = 7;
    virtual int get_PanelRank() const { return -1; }
    // Restoring the panel's defaults: the page's own (nothing by default).
    virtual void RestoreDefaults(MenuPanel& /*panel*/) {}
    // Closing the panel without committing: the page puts back what it previewed (nothing by
    // default).
    virtual void DiscardChanges(MenuPanel& /*panel*/) {}
    // The panel's choose command on the given option row (nothing by default).
    virtual void ChooseOption(OptionsMenu& /*option*/) {}

    // The settings store the pages read and write: null (a log line naming the page) without
    // the save game manager or its store.
    static AsyncSaveWriter* SettingsStore(const char* page);
};

}  // namespace game
