#pragma once
// The input service: controller feedback and its one saved input setting. It hears every game
// event and looks it up in the input settings asset: an event sent by a playable character
// rumbles the controller of the local player who controls that character (an AI-driven one
// gives none), any other event rumbles every controller. The pause events (43, 44) suspend and
// resume all rumble. The vibration switch goes into the save store.
#include "engine/math/AnimationCurve.h"
#include "engine/object/GameObject.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameEventArgs.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class InputService : public ManagerBase {
public:
    static constexpr const char* kVibrationKey = "input_vibration";

    InputService() = default;

    // The game root's service, or null; never creates the root.
    static InputService* Get();

    bool get_Enabled() const { return enabled_; }
    // Enabled and the vibration switch both take the value; false stops every rumble.
    void SetEnabled(bool on);
    bool get_VibrationOn() const { return vibrationOn_; }
    void SetVibrationOn(bool on);
    bool get_Suspended() const { return suspended_; }

    void PlayAll(const AnimationCurve& curve, float low, float high, float duration);
    void PlayPresetAll(int strength, int curve, int duration);
    // One pulse (low and high motor, seconds) on every controller; the object is who sends it
    // (none for the wind).
    void SendFeedbackToControllers(Ref<GameObject> sender, float low, float high, float duration);
    // Only for the girl (5) and the fox (6) under a local player's control.
    void PlayForCharacter(int characterId, const AnimationCurve& curve, float low, float high, float duration);
    void StopAll();
    void PauseAll();
    void ResumeAll();

    void OnInitialise() override;
    void OnShutdown() override;
    void OnSaveSettings(AsyncSaveWriter* store) override;
    void OnLoadSettings(AsyncSaveWriter* store) override;

    // The bus handlers (public so that a caller without a bus can drive them).
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnPaused(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnResumed(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

private:
    bool CanPlay() const { return enabled_ && !suspended_; }

    bool enabled_ = true;
    bool vibrationOn_ = true;
    bool savedVibrationOn_ = true;
    bool suspended_ = false;
    EventSubscription events_;
};

}  // namespace game
