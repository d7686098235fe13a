#pragma once
// The effects that move the story and the player's progress on: checkpoints, level changes,
// dialog lines with subtitles, the current quest and the end of play.
#include <array>
#include <string>
#include <vector>

#include "game/ces/CES2Effect.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/effects/CES2AudioEffects.h"
#include "game/state/Checkpoint.h"

namespace game {

struct VoiceLineEntry;
class DialogManager;
class DialogCompletedEventArgs;
using DialogEventArgs = DialogCompletedEventArgs;

// Type 75: activates the checkpoint (the current one when none is set) for the active
// character; completes at once in every case.
class CES2ActivateCheckpointEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2ActivateCheckpointEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(75, 6)
    void Reflect(Reflector& r) override;
    void CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) override;
    void Execute() override;

    Ref<Checkpoint> checkpoint;
};

// Type 46: replaces the scene by the one the path names (its file name only, after the
// prefix); completes at once, the graph ending with the old scene.
class CES2LoadLevelEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2LoadLevelEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(46, 6)
    void Reflect(Reflector& r) override;
    void Execute() override;

    // Level scenes carry no common prefix in our build settings.
    static constexpr const char* kScenePrefix = "";
    // The scene name a path asks for: the prefix and the file name up to its first dot.
    static std::string SceneNameFor(const std::string& path);
    std::string scenePath;
};

// Type 47: asks the zone manager for the next level; without one it does not complete.
class CES2LoadNextLevelEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2LoadNextLevelEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(47, 6)
    void Execute() override;
};

// Type 42: makes the named quest current, or clears the current quest; a name that matches
// no quest does not complete (a quest the log refuses does).
class CES2QuestEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2QuestEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(42, 6)
    void Reflect(Reflector& r) override;
    void Execute() override;

    std::string questName;
    bool clearQuest = false;
};

// Type 21: asks the game manager to leave play; completes whatever it answers.
class CES2GameManagerAdvanceEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2GameManagerAdvanceEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(21, 6)
    void Execute() override;
};

// Type 39: plays the lines of a voice-line entry one after the other, each with its subtitles
// (its localised text for the whole line, or else its timed-text file), ducking three sound
// categories to `duckLevel` over 0.1 s. Each end of a line reported by the dialog manager
// plays the next; after the last the categories come back over 1.0 s and the node completes
// when they are back. A line that cannot play (no dialog manager to report its end, no sound
// for its audio id) is skipped, so the categories never stay ducked waiting for it; a teardown
// in the middle restores them at once and keeps the line for the next run.
class CES2PlayDialogEffect : public CES2EffectBehaviour {
    ENGINE_COMPONENT(CES2PlayDialogEffect, CES2EffectBehaviour)
    CES2_EFFECT_MEMBERS(39, 6)
    void Reflect(Reflector& r) override;
    void Execute() override;
    void OnUpdate() override;
    // A stop link: the dialog stops and the categories come back over 1.0 s; no completion.
    void Abort() override;
    void OnTeardown() override;

    // The ducked categories, in the order they fade.
    static constexpr std::array<const char*, 3> kDuckedCategories = {"Music", "Ambience", "Effects"};
    static constexpr float kDuckSeconds = 0.1f;
    static constexpr float kRestoreSeconds = 1.0f;
    // Localised subtitles write a line break as this escape.
    static constexpr const char* kEscapedLineBreak = "\\n";
    static constexpr const char* kLineBreak = "\n";

    int voiceLineId = 0;
    float duckLevel = 0.0f;

    int get_LineIndex() const { return lineIndex_; }
    bool get_Subscribed() const { return subscribed_; }
    bool get_PendingCompletion() const { return pendingCompletion_; }
    const std::vector<CES2CategoryFadeState>& get_Fades() const { return fades_; }

private:
    void OnDialogCompleted(DialogManager* sender, DialogEventArgs* args);
    // Starts line `lineIndex_`; false when it cannot play.
    bool PlayLine(DialogManager* dialog);
    // After the last line: detaches and brings the categories back; the node completes then.
    void Close();
    void Detach(DialogManager* dialog);
    void StartCategoryFade(float target, float duration);
    void UpdateCategoryFades();

    int lineIndex_ = 0;
    bool subscribed_ = false;
    bool hasEntry_ = false;
    int lineCount_ = 0;
    std::vector<std::string> keys_, subtitles_, audioIds_;
    bool pendingCompletion_ = false;
    std::vector<CES2CategoryFadeState> fades_;
    Delegate<void(DialogManager*, DialogEventArgs*)>::Handler handler_;
};

}  // namespace game
