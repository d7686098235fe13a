#pragma once
// Preference flags: components whose state is one integer in the player preferences under the
// name of their own class, so that every instance of a class shares it (absent reads 0, -1 reads
// the class's default). The catalogue groups every flag the engine holds (inactive objects and
// prefab templates too) by class, in the order the classes are first met; the developer flag
// panel shows one row per group with a count text and buttons that clear the group or put it
// back to its default.
#include <string>
#include <vector>

#include "engine/object/Delegate.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanel.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"

namespace game {

class PrefsFlag : public MonoBehaviour {
    ENGINE_COMPONENT(PrefsFlag, MonoBehaviour)
public:
    // The stored value: 0 when absent, the default for -1.
    int GetValue() const;
    // Deletes the key, then answers OnCleared.
    int Clear();
    // Stores -1, then answers the default.
    int SetMinusOne();
    std::string get_Key() const { return GetType().name; }

    virtual int OnCleared() = 0;
    virtual int DefaultValue() const = 0;
    virtual int CountedValue() const = 0;
};

class PrefsFlagGroup {
public:
    PrefsFlagGroup(const TypeInfo* flagType, std::vector<Ref<PrefsFlag>> flags) : FlagType(flagType), Flags(std::move(flags)) {}

    const TypeInfo* get_FlagType() const { return FlagType; }
    void set_FlagType(const TypeInfo* type) { FlagType = type; }
    const std::vector<Ref<PrefsFlag>>& get_Flags() const { return Flags; }
    void set_Flags(std::vector<Ref<PrefsFlag>> flags) { Flags = std::move(flags); }
    const TypeInfo* Name() const { return FlagType; }
    std::string DisplayName() const { return FlagType != nullptr ? FlagType->name : std::string(); }
    int Count() const { return int(Flags.size()); }
    int SumValues() const;
    void ClearAll();
    void SetAllMinusOne();

    Delegate<void()> Changed;
    const TypeInfo* FlagType = nullptr;
    std::vector<Ref<PrefsFlag>> Flags;
};

class PrefsFlagCatalog {
public:
    // New groups of every flag found, stored and answered.
    const std::vector<std::shared_ptr<PrefsFlagGroup>>& BuildGroups();
    // Empty and unbuilt until the first BuildGroups.
    const std::vector<std::shared_ptr<PrefsFlagGroup>>& get_Groups() const { return Groups; }
    void set_Groups(std::vector<std::shared_ptr<PrefsFlagGroup>> groups) { Groups = std::move(groups); }
    bool get_Built() const { return built_; }

    std::vector<std::shared_ptr<PrefsFlagGroup>> Groups;

private:
    bool built_ = false;
};

class PrefsFlagGroupView : public MonoBehaviour {
    ENGINE_COMPONENT(PrefsFlagGroupView, MonoBehaviour)
public:
    // The count texts: no flag counts (N), all count (S), some count (S of N).
    static constexpr const char* kNoneText = "none of %d";
    static constexpr const char* kAllText = "all %d";
    static constexpr const char* kSomeText = "%d of %d";

    void Reflect(Reflector& r) override;
    void SetGroup(const std::shared_ptr<PrefsFlagGroup>& group);
    const std::shared_ptr<PrefsFlagGroup>& get_Group() const { return Group; }
    void set_Group(std::shared_ptr<PrefsFlagGroup> group) { Group = std::move(group); }
    void Refresh();
    // The count text for S counting flags of N (the canvas row words it the same way).
    static std::string CountText(int sum, int count);
    void OnGroupChanged() { Refresh(); }
    void OnClearClicked() { Group->ClearAll(); }
    void OnDefaultClicked() { Group->SetAllMinusOne(); }

    Ref<kits::widgets::UILabel> NameLabel;
    Ref<kits::widgets::UILabel> CountLabel;
    Ref<kits::widgets::UIButton> ClearButton;
    Ref<kits::widgets::UIButton> DefaultButton;
    std::shared_ptr<PrefsFlagGroup> Group;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Delegate<void()>::Handler changedHandler_;
};

class PrefsFlagPanel : public MenuPanel {
    ENGINE_COMPONENT(PrefsFlagPanel, MenuPanel)
public:
    void Reflect(Reflector& r) override;
    void Rebuild();
    void ClearRows();
    Ref<PrefsFlagGroupView> AddRow(const std::shared_ptr<PrefsFlagGroup>& group);

    Ref<GameObject> RowTemplate;
    Ref<kits::widgets::UIGrid> RowContainer;
    PrefsFlagCatalog Catalog;

protected:
    // Each time the panel comes up.
    void OnShowContent(bool rebuild) override;
};

}  // namespace game
