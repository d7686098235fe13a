#pragma once
// The entries of a menu panel: the descriptor of one entry (MenuItemInfo), the command it runs
// when activated (MenuCommand, also the button commands of the modal popups) and the entry
// component every kind of entry derives from (MenuPanelItem).
#include <array>
#include <cctype>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

// What activating an entry does. Values not named here (20 to 24, 27, 28, 30 and above) take
// the panel's default action.
enum class MenuCommand : int {
    NewGame = 0,
    Continue = 1,
    RestartAtCheckpoint = 2,
    Resume = 3,
    LoadLevel = 4,
    LeaveToFirstLevel = 5,
    Quit = 6,
    OpenPanel = 7,
    Back = 8,
    Commit = 9,   // a dialog's affirmative answer
    Cancel = 10,  // a dialog's negative answer
    EntryAction = 11,
    RestoreDefaults = 12,
    LoadSaveSlot = 13,
    DeleteAllSlots = 14,
    LoadLevelAlt = 15,
    ForgetViewedInsights = 16,
    UnlockAllInsights = 17,
    LockAllLevels = 18,
    UnlockAllLevels = 19,
    ShowAchievements = 25,
    ShowAchievementsAlt = 26,
    ApplyLanguage = 29,
};

// The descriptor of one entry. The panel screens build entries from it; the panel reads its
// command, its dialog settings and two of its flags.
struct MenuItemInfo {
    // Flag numbers (1 to 15) the panel itself reads.
    static constexpr int kHudNotReadyFlag = 13;
    static constexpr int kSecondPlayerFlag = 15;

    MenuCommand command = MenuCommand::NewGame;
    int order = 0;
    std::string text;
    std::string textKey;
    Ref<Object> reference1, reference2, reference3, reference4;
    Ref<GameObject> dialogPrefab;
    std::string dialogTitleKey;
    std::string dialogTextKey;
    bool confirmOnlyWithProgress = false;
    Ref<Object> reference5;
    int optionId = 0;
    std::array<bool, 15> flags{};

    void Reflect(Reflector& r);

    bool Flag(int number) const { return number >= 1 && number <= 15 && flags[size_t(number - 1)]; }
    void SetFlag(int number, bool on) {
        if (number >= 1 && number <= 15) flags[size_t(number - 1)] = on;
    }
    // Any of the exclusion flags (5, 9 and 11).
    bool IsExcluded() const { return Flag(5) || Flag(9) || Flag(11); }
};

// The entry builders' upper-casing of entry texts (UTF-8): ASCII and the Latin letters of the
// demo's languages (Latin-1 and Latin Extended-A); other letters pass unchanged.
std::string UpperCaseEntryText(std::string text);

// An entry of a menu panel: its descriptor and, when set, the dialog that confirms its
// activation first.
class MenuPanelItem : public MonoBehaviour {
    ENGINE_COMPONENT(MenuPanelItem, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    const MenuItemInfo& get_info() const { return info; }
    void set_info(const MenuItemInfo& value) { info = value; }

    MenuItemInfo info;
    Ref<GameObject> confirmDialog;

protected:
    // The entries' highlight on their labels (inactive ones too): a white shadow one unit down
    // and right while on, no effect while off.
    static void SetLabelShadows(GameObject& root, bool on);
};

}  // namespace game
