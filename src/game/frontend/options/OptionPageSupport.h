#pragma once
// What the input options pages share: their entries by position on the panel (a missing one is
// skipped without a word, since the pages' panels leave some out), the settings store behind
// the save game manager, and the device a page's player uses now.
#include <string>

#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanel.h"

namespace game {

class AsyncSaveWriter;
class InputController;
class IPlatformMessageHandler;

namespace OptionPageSupport {

// The entry's component at the position in the panel's item list; none when the panel, the
// entry or the component is missing.
template <class T>
Ref<T> ItemAt(const Ref<MenuPanel>& panel, int index) {
    if (!panel || index < 0 || index >= int(panel->items.size())) return {};
    const Ref<GameObject>& entry = panel->items[size_t(index)];
    return entry ? entry->GetComponent<T>() : Ref<T>();
}

// The store the pages keep their settings in; none (with a debug line naming the page) without
// a save game manager or without its store.
AsyncSaveWriter* SettingsStore(const std::string& page);
// The store handed to every manager's settings hook (the input service writes its vibration
// flag there), when the save game manager and its store exist.
void BroadcastStoreToManagers();
// The second player's controller for a second player's panel, else the current one.
InputController* PlayerDevice(bool secondPlayer);
bool IsKeyboard(const InputController* device);
// Registers the handler with the platform message stack (or unregisters it) once; `listening`
// follows. Nothing without a stack.
void ListenToPlatformMessages(IPlatformMessageHandler* handler, bool on, bool& listening);
// The bool of an option's current entry (false without the option or an entry).
bool CurrentEntryOn(const Ref<OptionsMenu>& option);

}  // namespace OptionPageSupport
}  // namespace game
