/*
 * Finds the services that the options pages share and turns a missing one into a null result or a
 * skipped action. Both store functions require a registered save game manager before they ask for
 * its storage. The platform message registration keeps no state here: the caller's flag carries it
 * from call to call.
 */
#include "game/frontend/options/OptionPageSupport.h"

#include "game/input/ControlPromptText.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/DebugLog.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"

namespace game::OptionPageSupport {

AsyncSaveWriter* SettingsStore(const std::string& page) {
    if (!GameRoot::get_HasInstance() || !SaveGameManager::GetRegistered()) {
        DebugLog::Log(page + ": no save game manager, settings untouched");
        return nullptr;
    }
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    if (store == nullptr) DebugLog::Log(page + ": no settings store, settings untouched");
    return store;
}

void BroadcastStoreToManagers() {
    if (!GameRoot::get_HasInstance() || !SaveGameManager::GetRegistered()) return;
    if (AsyncSaveWriter* store = SaveGameManager::GetSaveStorage()) GameRoot::BroadcastSaveSettings(store);
}

InputController* PlayerDevice(bool secondPlayer) {
    return secondPlayer ? InputWrapper::GetSecondPlayerController() : InputWrapper::GetCurrentController();
}

bool IsKeyboard(const InputController* device) { return ControlPromptText::DeviceOf(device) == PromptDevice::Keyboard; }

void ListenToPlatformMessages(IPlatformMessageHandler* handler, bool on, bool& listening) {
    // The flag moves only after a stack was found, so a call without one changes nothing and can
    // be repeated later.
    if (on == listening) return;
    HandlerStack* stack = GameRoot::Find<HandlerStack>();
    if (stack == nullptr) return;
    if (on) stack->Register(handler);
    else stack->Unregister(handler);
    listening = on;
}

bool CurrentEntryOn(const Ref<OptionsMenu>& option) {
    // GetCurrentValue is reached only when the list has an entry.
    if (!option || option->values.empty()) return false;
    return option->GetCurrentValue().isOn != 0;
}

}  // namespace game::OptionPageSupport
