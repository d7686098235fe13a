// The game root's wiring: which managers the game builds and in what order. It stands on the
// boot floor, above every subsystem it names, so that the root itself (core/) names none of them.
#include "game/core/GameRoot.h"

#include "game/ai/AIRegistry.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/ces/CESUpdateScheduler.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/ComponentRegistry.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/EventManager.h"
#include "game/core/GameOptions.h"
#include "game/core/OverlayHooks.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/data/LocalisationManager.h"
#include "game/data/VoiceLineTable.h"
#include "game/state/InsightGallery.h"
#include "game/fx/quality/QualityManager.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/level/paths/CharacterTargetPointRegistry.h"
#include "game/level/paths/NamedObjectRegistry.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/GameStateDebugDisplay.h"
#include "game/state/GameStateVariables.h"
#include "game/state/GameVariables.h"
#include "game/state/SaveEventListener.h"
#include "game/state/ZoneManager.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DebugEventTracer.h"
#include "game/tools/diagnostics/DebugGuiWindow.h"
#include "game/tools/diagnostics/EventTraceRecorder.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"
#include "game/tools/diagnostics/RuntimeObjectBrowser.h"

namespace game {

// managers_ must exist before this runs, since the add lambda dereferences it without a check. The
// calls below are an order of construction, not just a list: moving one changes which managers the
// constructors around it can look up.
void GameRoot::Bootstrap() {
    // Kept in rootObjects_ rather than in the manager list, and built first, so it already exists
    // when the first manager constructor runs.
    rootObjects_.push_back(std::make_unique<DamageInfoTableManager>());
    // Each manager joins the list as soon as its constructor returns, so a constructor that
    // looks up an earlier manager finds it and one that looks up a later manager finds nothing.
    auto add = [this](auto made) { managers_->Add(std::move(made)); };
    add(std::make_unique<QualityManager>());
    add(std::make_unique<InsightGallery>());
    add(std::make_unique<GameOptions>());
    add(std::make_unique<FrameRateMonitor>());
    add(std::make_unique<GameVariables>());
    add(std::make_unique<DevConsole>());
    add(std::make_unique<EventTraceRecorder>());
    add(std::make_unique<DebugEventTracer>());
    add(std::make_unique<DelayedCallScheduler>());
    add(std::make_unique<LocalPlayerManager>());
    // Trigger components find this manager through GameRoot::Find when they start to listen;
    // without it ListenGlobally and ListenFor return with nothing registered.
    add(std::make_unique<EventManager>());
    add(std::make_unique<InputWrapper>());
    add(std::make_unique<DebugGuiWindow>());
    // The factory picks the class at run time, so this entry arrives as a PlatformServicesManager
    // pointer, whereas its neighbours are added under their concrete types.
    add(PlatformServicesFactory::Create());
    add(std::make_unique<HandlerStack>());
    // RootBehaviour::Start fetches this one at level start to reload the variables and subscribe
    // the quest log; when it is missing, both steps are skipped.
    add(std::make_unique<GameStateVariables>());
    add(std::make_unique<InputService>());
    add(std::make_unique<TargetPointRegistry>());
    add(std::make_unique<PlayerAvatarManager>());
    add(std::make_unique<CESUpdateScheduler>());
    add(std::make_unique<AIRegistry>());
    add(std::make_unique<AiAreaMarkerRegistry>());
    add(std::make_unique<PlainComponentRegistry>());
    add(std::make_unique<LocalisationManager>());
    add(std::make_unique<VoiceLineTable>());
    add(std::make_unique<CharacterLookup>());
    add(std::make_unique<ZoneManager>());
    add(std::make_unique<NamedObjectRegistry>());
    add(std::make_unique<CharacterTargetPointRegistry>());
    add(std::make_unique<DialogManager>());
    add(std::make_unique<OverlayHooks>());
    add(std::make_unique<SaveEventListener>());
    // Platform codes 0, 1, 2 and 7 go on; with code 8, for example, the list ends at
    // SaveEventListener. A manager that has to exist on all platforms belongs above this line, and
    // code that looks up either of the two below must cope with not finding it.
    if (!PlatformInfo::IsEditorOrDesktop()) return;
    add(std::make_unique<RuntimeObjectBrowser>());
    add(std::make_unique<GameStateDebugDisplay>());
}

}  // namespace game
