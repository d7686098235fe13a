#pragma once
// The in-game interface's popups and prompts, a part of the in-game UI manager: the control
// prompt popup and the layout it shows, the popup pause, the input popup, the blocks of the input
// buttons (button n in bit n - 1; event 67 on a change) and the modal flag (event 66 on a change).
// The manager keeps the popups' scene objects (its serialised fields) and answers for the part.
#include <string>

#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class InGameUIManager;
class InputController;

// The control prompt as the interface last laid it out.
struct ControlPromptLayout {
    enum class Keys { None, Single, Two };
    bool shown = false;
    bool keyboard = false;  // a controller with keys: the message label shows (else the plain one)
    std::string text;
    Keys keys = Keys::None;
    std::string singleKey, firstKey, secondKey, join;
};

class InGameUIPopups {
public:
    explicit InGameUIPopups(InGameUIManager& owner) : owner_(owner) {}
    InGameUIPopups(const InGameUIPopups&) = delete;
    InGameUIPopups& operator=(const InGameUIPopups&) = delete;

    void ShowPopup(const std::string& message, InputController* controller, const std::string& singleKey,
                   const std::string& firstKey, const std::string& secondKey, bool join);
    void HidePopup();
    void SetPopupPause(bool pause, int button);
    void SetBlockMask(int mask);
    void AddBlock(int button);
    void RemoveBlock(int button);
    void ClearBlocks() { SetBlockMask(0); }
    void SetBlocksFromText(const std::string& text);
    void SetBlocks(const std::string& text, bool enable);
    void SetModal(bool modal);
    void ShowInputPopup();
    void HideInputPopup();
    // Step 3 of the frame, before the notice: the popup pause's release, then the input popup's
    // close buttons.
    void UpdatePopupPause();
    void UpdateInputPopup();
    static int PromptBlockMask(const std::string& text);
    static int ParseBlockNames(const std::string& text);

    // The popup's and the input popup's objects: their tweens', else the objects without one.
    Ref<GameObject> PopupObject() const;
    Ref<GameObject> InputPopupObject() const;

    int blockMask = 0;
    bool modalOpen = false;
    bool popupShown = false;
    ControlPromptLayout prompt;
    bool popupPause = false;
    int popupPauseArgument = 0;
    bool inputPopupOpen = false;
    int inputPopupFrame = -1;
    std::string inputPopupKeyText;

private:
    InGameUIManager& owner_;
};

}  // namespace game
