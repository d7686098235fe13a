#pragma once
// The developer menu's list screens on the canvas UI: one statistics record as six coloured
// texts, the preference-flag groups with their counts and two buttons each, every game state
// variable with its value and kind, one jump button per checkpoint of the current zone, and
// the frame-rate statistics with a totals row (rebuilt each time the screen is enabled).
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"
#include "game/tools/diagnostics/AnalyticsReporter.h"
#include "game/ui/widgets/PrefsFlags.h"

namespace game {

class Checkpoint;

class StatsTextPanel : public MonoBehaviour {
    ENGINE_COMPONENT(StatsTextPanel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // An empty title becomes "level / object"; the four fractions are coloured as the
    // widget-kit row colours them.
    void Fill(const PlayStats& stats, const std::string& title);
    static std::string FormatNumber(float value);

    Ref<Text> titleText;
    Ref<Text> countText;
    Ref<Text> firstText;
    Ref<Text> secondText;
    Ref<Text> thirdText;
    Ref<Text> fourthText;
};

class PrefsFlagRow : public MonoBehaviour {
    ENGINE_COMPONENT(PrefsFlagRow, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void SetGroup(const std::shared_ptr<PrefsFlagGroup>& group);
    // The counts as the widget-kit row words them; clear while some flag does not count yet,
    // default while some flag counts.
    void Refresh();
    void OnClearClicked();
    void OnDefaultClicked();

    Ref<Text> nameText;
    Ref<Text> countText;
    Ref<Button> clearButton;
    Ref<Button> defaultButton;
    std::shared_ptr<PrefsFlagGroup> group;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Delegate<void()>::Handler changedHandler_;
    UnityEvent<>::Listener clearListener_;
    UnityEvent<>::Listener defaultListener_;
    bool listening_ = false;
};

class PrefsFlagListScreen : public MonoBehaviour {
    ENGINE_COMPONENT(PrefsFlagListScreen, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Once per screen: one row per flag group, in the catalogue's order.
    void Build();
    Ref<PrefsFlagRow> AddRow(const std::shared_ptr<PrefsFlagGroup>& group);

    Ref<Component> rowPrefab;
    Ref<Component> container;
    bool built = false;
    PrefsFlagCatalog catalog;

protected:
    void Start() override { Build(); }
};

class GameVariableRow : public MonoBehaviour {
    ENGINE_COMPONENT(GameVariableRow, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    std::string get_Name() const;
    void set_Name(const std::string& value);
    std::string get_Value() const;
    void set_Value(const std::string& value);
    std::string get_Kind() const;
    void set_Kind(const std::string& value);

    Ref<Text> nameText;
    Ref<Text> valueText;
    Ref<Text> kindText;
};

class GameVariableListScreen : public MonoBehaviour {
    ENGINE_COMPONENT(GameVariableListScreen, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<Component> rowPrefab;
    Ref<Component> container;
    Ref<Component> loadingObject;

protected:
    // The rows sorted by name, the scroll at the top, the loading note hidden.
    void Start() override;
};

class CheckpointButton : public Button {
    ENGINE_COMPONENT(CheckpointButton, Button)
public:
    void Reflect(Reflector& r) override;
    Ref<Checkpoint> get_Checkpoint() const { return checkpoint; }
    // Stores it and shows its object's name.
    void SetCheckpoint(const Ref<Checkpoint>& value);
    // Both characters to the checkpoint, the game resumed, the menus' stack cleared.
    void OnClicked();

    Ref<Text> label;
    Ref<Checkpoint> checkpoint;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    UnityEvent<>::Listener clickListener_;
};

class CheckpointListScreen : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointListScreen, MonoBehaviour)
public:
    static constexpr const char* kButtonName = "Checkpoint";
    static constexpr const char* kButtonNumberFormat = "%02d";

    void Reflect(Reflector& r) override;
    // One button per checkpoint of the current zone, in order; nothing without a save game
    // manager.
    void Build();

    Ref<CheckpointButton> buttonPrefab;
    Ref<Transform> buttonParent;
    bool isBuilt = false;

protected:
    void Start() override {
        if (!isBuilt) Build();
    }
};

class PlayStatsScreen : public MonoBehaviour {
    ENGINE_COMPONENT(PlayStatsScreen, MonoBehaviour)
public:
    static constexpr const char* kRowNumberFormat = "%03d";
    static constexpr const char* kRowSeparator = " ";
    static constexpr const char* kRowNameSeparator = " / ";
    static constexpr const char* kTotalsName = "Totals";
    static constexpr const char* kTotalsCaption = "All levels";

    void Reflect(Reflector& r) override;
    // By level name, then by object name.
    static bool Compare(const PlayStats& a, const PlayStats& b);
    void Build();
    void AddRow(const PlayStats& stats, const std::string& name, const std::string& caption);
    void Clear();

    Ref<StatsTextPanel> rowPrefab;
    Ref<Component> rowParent;
    std::vector<Ref<StatsTextPanel>> rows;
    bool isBuilt = false;

protected:
    void Awake() override { rows.clear(); }
    void OnEnable() override {
        if (!isBuilt) Build();
    }
    void OnDisable() override { Clear(); }
};

}  // namespace game
