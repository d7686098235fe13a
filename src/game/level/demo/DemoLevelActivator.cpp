/*
 * Waits on the event bus, from Start until destruction, for a level load to become ready and then
 * activates the pending level.
 */
#include "game/level/demo/DemoLevelActivator.h"

#include "game/core/EventManager.h"
#include "game/core/GameRoot.h"
#include "game/state/ZoneManager.h"

namespace game {

void DemoLevelActivator::Start() {
    EventManager* bus = GameRoot::Find<EventManager>();
    if (bus == nullptr) return;
    // The handler holds a checked handle, so an event arriving after the component is gone does
    // nothing.
    listener_ = GameEventHandler::Handler([self = Ref<DemoLevelActivator>(this)](GameEventId, Ref<GameObject>, GameEventArgs*) {
        if (self) self->OnLevelReady();
    });
    bus->AddListener(listener_, GameEventId::LevelLoadReady);
    listening_ = true;
}

void DemoLevelActivator::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    // The game root may go first at shutdown, and then there is no bus to leave.
    if (GameRoot::get_HasInstance())
        if (EventManager* bus = EventManager::Get())
            bus->RemoveListener(listener_, GameEventId::LevelLoadReady);
}

void DemoLevelActivator::OnLevelReady() {
    ZoneManager* zones = ZoneManager::Get();
    // A load activated at once (or by the developer switch) needs nothing from here.
    if (zones && zones->get_HasPendingLevel() && zones->get_LevelReady()) zones->ActivatePendingLevel();
}

}  // namespace game
