#pragma once
// The in-game interface's notices and HUD, a part of the in-game UI manager: the insight notice
// (and the time it may hold), the hint card and its timer, the HUD element's showing time and the
// checkpoint indicator. The manager keeps their scene objects (its serialised fields) and answers
// for the part.
#include <string>

#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class InGameUIManager;

class InGameUINotices {
public:
    explicit InGameUINotices(InGameUIManager& owner) : owner_(owner) {}
    InGameUINotices(const InGameUINotices&) = delete;
    InGameUINotices& operator=(const InGameUINotices&) = delete;

    void ShowInsightNotice(const std::string& insightId, bool stopTime);
    // The notice's tween finished coming in.
    void OnNoticeShown() { noticeShown = false; }
    // Step 3 of the frame, after the popup pause: the notice's skip.
    void UpdateNoticeInput();
    // A notice holding time gives the time scale back (the interface goes).
    void ReleaseTime();
    void ShowPrompt(const std::string& name, bool flag);
    void ShowHintCard(bool show);
    void SetHintTimer(bool show, float seconds);
    void ShowHudElement();
    void HideHudElement();
    // Step 5 of the frame: the hint card's and the HUD element's timers.
    void UpdateTimers();
    void ShowCheckpointIndicator(bool useImageB);

    bool noticeShown = false;
    bool noticeHoldsTime = false;
    std::string lastPrompt;
    bool lastPromptFlag = false;
    bool cardShown = false;
    bool cardAnimated = false;
    RealtimeGameTimer cardTimer;
    RealtimeGameTimer hudTimer;

private:
    InGameUIManager& owner_;
};

}  // namespace game
