#pragma once
// The event bus's ids, one name each: the index of who raises what and who hears it. The
// numbers are the ids themselves (content files and trace logs carry them), so a value never
// changes; an id nobody raises or hears has no name. Each line: raised by; arguments (sender,
// argument object); heard by. Global listeners (the cause-and-effect triggers, the save event
// listener, the input service's rumble, the character controllers, the framing camera) hear
// every id and filter by it themselves; a game-event trigger node hears the id its content
// names.

namespace game {

enum class GameEventId : int {
    First = 0,

    // Girl states: the jump began; no sender, no arguments; heard by global listeners only.
    GirlJumped = 0,
    // Character landing state: the character landed; the character, CharacterGameEventArgs
    // (body below, value 1); heard by the attached-body trigger node and by a ridden spirit
    // (its riders).
    CharacterLanded = 1,
    // Girl states: the first ground contact of a fall; no sender, no arguments; global
    // listeners only.
    GirlGroundContact = 3,
    // Girl controller: her special move began; her object, no arguments; global listeners only.
    GirlSpecialMove = 5,
    // Girl states: the glide repeated; no sender, no arguments; global listeners only.
    GirlGlideRepeated = 6,
    // Graphics options page: its settings were applied; the image effects re-read them.
    GraphicsOptionsApplied = 9,
    // Humanoid rope states: the hands took the rope; the character, no arguments; global
    // listeners only.
    RopeTaken = 13,
    // Character ledge states: a ledge event; the character, LedgeEventArgs; global listeners,
    // a ridden spirit among them (its riders).
    LedgeEvent = 14,
    // Character ledge states: the fast-follow hang began; the character, an empty argument
    // object; global listeners only.
    FastHangBegan = 15,
    // Girl states: the end-zone climb-off began; no sender, no arguments; global listeners only.
    GirlClimbedOff = 16,
    // Girl states: she landed; no sender, CharacterGameEventArgs (the body below, value 1);
    // global listeners only.
    GirlLanded = 19,
    // Death relay (the character, DeathEventArgs), health pool (no sender) and endurance pool
    // (its object), these two without arguments: a playable character died; heard by the
    // demo's body leaver and knockdown, the progress-counter effect node, the save event
    // listener (death count).
    CharacterDied = 20,
    // Girl states: a slide began; no sender, no arguments; global listeners only.
    GirlSlid = 21,
    // Animal dispatch state's curve event; no sender, no arguments; global listeners only.
    AnimalDispatchCue = 22,
    // Fox companion AI: the hunt began; no sender, shared arguments; global listeners only.
    FoxHuntStarted = 23,
    // Fox companion AI: the strike; no sender, shared arguments; global listeners only.
    FoxStruck = 24,
    // Prop-carrying NPC AI: it was knocked down; no sender, no arguments; global listeners only.
    PropNpcKnockedDown = 25,
    // Fox companion AI: the prey is dead; the fox (null when dead), shared arguments; global
    // listeners only.
    FoxPreyKilled = 26,
    // Prop-carrying NPC AI: its act repeats; its object, no arguments; global listeners only.
    PropNpcRepeated = 27,
    // Prop-carrying NPC AI: a forced cue; its object, no arguments; global listeners only.
    PropNpcForcedCue = 28,
    // Humanoid prop controller's event state; no sender, no arguments; global listeners only.
    HumanoidPropSignal = 29,
    // Thrown projectiles and light colour transitions: something happened to a light or a
    // prop; the object, WorldEventArgs (a kind) or none; heard by the humanoid NPC AIs and the
    // girl variant's companion AI, the progress-counter effect node, touch controls, the save
    // event listener (lights thrown), the light-event trigger node.
    WorldNotice = 31,
    // A thrown light's prop reports to its thrower: nothing in the game raises it; the prop's
    // object, WorldEventArgs or none; heard by the light colour transitions that have thrown,
    // which raise a prop's report again as WorldNotice.
    PropReport = 32,
    // Endurance became normal; the endurance's object, no arguments; global listeners only.
    EnduranceNormal = 33,
    // Endurance became low (its object), or the health pool's two characters died together (no
    // sender); no arguments; heard by the character controllers (a swimmer goes under), the
    // demo's knockdown.
    EnduranceLow = 34,
    // Endurance became critical; the endurance's object, no arguments; global listeners only.
    EnduranceCritical = 35,
    // Game manager: the girl became the active character; its object, no arguments; heard by
    // touch controls, the framing camera, the character-switch trigger node.
    GirlBecameActive = 36,
    // Game manager: the fox became the active character; as GirlBecameActive.
    FoxBecameActive = 37,
    // Attach point (seized) and fox controller; the object, IntObjectEventArgs; heard by the
    // attach trigger node.
    AttachPointSeized = 38,
    // Framing camera and the screen-edge effect node: a screen-edge lock changed; the camera,
    // ScreenEdgeEventArgs (the character); heard by the character controllers, the fox
    // controller, the screen-edge trigger node.
    ScreenEdgeLockChanged = 39,
    // AIs (alerted flag) and character controllers; the object, AIStateEventArgs; heard by the
    // flag trigger node.
    AIStateChanged = 40,
    // Game manager update: the spawn containers were rebuilt or a zone was set (once, on the
    // next frame); no sender, no arguments; heard by the character spawn points.
    LevelStarted = 41,
    // Character spawn point: a character was spawned; the character, no arguments; heard by the
    // humanoid NPC AIs.
    CharacterSpawned = 42,
    // Game manager pause: paused; no sender, no arguments; heard by the input service, touch
    // controls, viewport followers.
    GamePaused = 43,
    // Game manager pause: resumed; as GamePaused.
    GameResumed = 44,
    // Zone manager: a zone was set (every SetZone); no sender, no arguments; heard by the game
    // manager.
    ZoneSet = 45,
    // Trigger volumes (disabled) and the set-active effect node (hidden): an object to hand
    // on; also a spirit that hides; the object, no arguments; heard by the character
    // controllers.
    TriggerSender = 46,
    // Death relay: the body was left behind; no sender, no arguments; global listeners only.
    BodyLeft = 47,
    // Menu panel (its restart command) and level list screen: play restarts from the current
    // checkpoint; no sender, an empty argument object; global listeners only.
    RestartFromCheckpoint = 48,
    // Zone manager update: the current zone changed (the update after the change; not for
    // leaving a zone); no sender, no arguments; heard by the game manager, the save game
    // manager, touch controls, the active-character watcher, the save event listener.
    ZoneChanged = 49,
    // Thrown projectiles: a moving pickup hit something or timed out; the pickup,
    // ProjectileEventArgs; heard by the pickup trigger node.
    ProjectileSettled = 50,
    // Zone manager level load: started (no transition level left to wait for); no sender,
    // ZoneEventArgs (the build index as zone id); heard by touch controls.
    LevelLoadStarted = 51,
    // Zone manager level load: still waiting (once per frame of waiting); as LevelLoadStarted;
    // global listeners only.
    LevelLoadProgress = 52,
    // Zone manager level load: ready (held at the ready point); as LevelLoadStarted; heard by
    // the demo's level activator.
    LevelLoadReady = 53,
    // The light-event trigger node relays a light's WorldNotice; the other object, the relayed
    // WorldEventArgs; heard by the save event listener (light events relayed).
    TriggerRelayed = 56,
    // In-game interface (the pause button while paused): does the open panel hold pending
    // changes? Its object, an empty argument object; heard by the menu panels (only the current
    // one answers, with PanelChangesAnswer).
    PanelChangesQuery = 57,
    // The current menu panel answers PanelChangesQuery; its object, MenuPanelEventArgs (the
    // panel, whether it holds changes); heard by the in-game interface (a confirmation dialog,
    // or it resumes).
    PanelChangesAnswer = 58,
    // Platform-parenting trigger: a character entered a platform; the character,
    // TraversalEventArgs; heard by the companion AI and the character controllers.
    PlatformEntered = 59,
    // Platform-parenting trigger: a character left a platform; as PlatformEntered.
    PlatformExited = 60,
    // Rigidbody push trigger: a push happened; the trigger, RigidbodyPushEventArgs; heard
    // by the push trigger node.
    RigidbodyPushed = 61,
    // Game manager: the play state was set; no sender, no arguments; heard by touch controls.
    PlayStateSet = 62,
    // Lift-carry behaviour: lifted or released; the behaviour's object, LiftCarryEventArgs;
    // heard by the lift trigger node.
    LiftChanged = 63,
    // AI spawner and weighted spawner: something was spawned; the spawner, SpawnEventArgs;
    // heard by the AIs and the spawn trigger node.
    ObjectSpawned = 64,
    // In-game interface: a loaded level is held at the ready point and the transition menu is
    // offered (not while the development switch is on); its object, no arguments; heard by
    // touch controls (they hide).
    InterfaceInputBlocked = 65,
    // In-game interface: a modal opened or closed; its object, no arguments; heard by touch
    // controls.
    InterfaceModalChanged = 66,
    // In-game interface: the input-block mask changed; its object, no arguments; heard by
    // touch controls.
    InterfaceBlockMaskChanged = 67,
    // Humanoid controller (its mode flag) and girl states (a look back): the girl's flag
    // changed; the character, no arguments; heard by touch controls.
    GirlFlagChanged = 68,
    // Interactable sensor: the interaction candidates changed; its object, no arguments; heard
    // by touch controls.
    InteractionCandidatesChanged = 69,
    // Checkpoint activation: a checkpoint was reached; the checkpoint, no arguments; heard by
    // the analytics reporter and the frame-rate statistics.
    CheckpointReached = 70,
    // Video download item and insight entry button: a video could not be downloaded (a failed
    // transfer, or offline); its object, no arguments; heard by the video list screen (an error
    // popup) and the insight gallery (an error dialog).
    InsightDownloadFailed = 71,
    // Show the achievements (the menus' request): nothing in the game raises it; heard by the
    // desktop achievements service.
    ShowAchievementsRequested = 72,
    // Desktop achievements service: sign-in failed; no sender, no arguments; global listeners
    // only.
    AchievementsUnavailable = 73,
    // Language page: the fonts of a new language were given to the interface; no sender, no
    // arguments; heard by the localised screen-space texts.
    LanguageChanged = 74,
    // Insight entry button: its download began; its object, no arguments; heard by the insight
    // gallery (centres on the entry, disables the buttons).
    InsightDownloadStarted = 75,
    // Insight entry button: a download attempt ended, whether it succeeded or not; its object,
    // no arguments; heard by the insight gallery (plays the entry).
    InsightDownloadEnded = 76,
    // Insight entry button: an entry whose video is ready was clicked; its object, no
    // arguments; heard by the insight gallery (plays the entry).
    InsightPlayRequested = 77,
    // The touch-button-2 flag effect node; its object, no arguments; heard by touch controls.
    TouchButton2FlagChanged = 78,
    // The touch-button-3 flag effect node; its object, no arguments; heard by touch controls.
    TouchButton3FlagChanged = 79,
    // Companion AI suspension, the switch-character and switch-lock effect nodes: the
    // companion's control changed; the object, no arguments; heard by touch controls.
    CompanionControlChanged = 80,
    // Touch platform input: the touch controller was switched; no sender, no arguments; global
    // listeners only.
    TouchControllerSwitched = 81,
    // The dispatch-event effect node (its object, an empty argument object) and the in-game
    // interface's NotifyPopupAction, bound from content (its object, no arguments): a scripted
    // notification; heard by touch controls (they show their group while the touch controller
    // is active).
    ScriptedNotice = 82,

    Last = 82,
};
constexpr int kGameEventIdCount = 83;

}  // namespace game
