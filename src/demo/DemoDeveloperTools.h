#pragma once
// The demo's developer tools box on the developer page (with the development switch): the four
// setting cycle buttons, and buttons that open the checkpoint jump list and the preference flag
// list as panels beside it (a second press closes the list again). HintCardSeenFlag is the
// demo's one preference flag: it is set when the hint sign it rides on is shown.
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/widgets/PrefsFlags.h"

namespace game {

class DemoDeveloperTools : public MonoBehaviour {
    ENGINE_COMPONENT(DemoDeveloperTools, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void OpenJumpList() { Toggle(jumpListPrefab, jumpList_); }
    void OpenFlags() { Toggle(flagListPrefab, flagList_); }
    Ref<MenuPanel> get_JumpList() const { return jumpList_; }
    Ref<MenuPanel> get_FlagList() const { return flagList_; }

    Ref<GameObject> jumpListPrefab;
    Ref<GameObject> flagListPrefab;

private:
    // Opens a copy of the prefab under this object, or closes the open one.
    void Toggle(const Ref<GameObject>& prefab, Ref<MenuPanel>& open);

    Ref<MenuPanel> jumpList_, flagList_;
};

class HintCardSeenFlag : public PrefsFlag {
    ENGINE_COMPONENT(HintCardSeenFlag, PrefsFlag)
public:
    int OnCleared() override { return 0; }
    int DefaultValue() const override { return 0; }
    int CountedValue() const override { return GetValue() != 0 ? 1 : 0; }

protected:
    void OnEnable() override;
};

}  // namespace game
