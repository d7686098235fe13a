/*
 * Runs the node effects that activate checkpoints, change scenes, set the current quest, leave
 * play and play dialog. Most are one-shot: Execute looks up a manager through the game root, makes
 * one request and calls Fire on the node, which completes it. The dialog effect instead lives
 * across frames: Execute starts a line, the dialog manager's completion event starts the next one
 * through Execute again, and OnUpdate moves the category fades. Its completion waits in a pending
 * flag until the last restoring fade has ended, so the flag, the line index and the fade list have
 * to stay in step.
 */
#include "game/ces/effects/CES2StoryEffects.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Resources.h"
#include "game/ces/CES2NodeShell.h"
#include "game/ces/CES2References.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/Singleton.h"
#include "game/data/LocalisationManager.h"
#include "game/data/VoiceLineTable.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/presentation/cinematics/DialogManager.h"
#include "game/state/QuestLog.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UILabel.h"

namespace game {

using kits::audio::AudioController;
using kits::audio::AudioObject;

namespace {

template <class T>
T* FromRoot() {
    return GameRoot::Find<T>();
}

// `from` must not be empty: an empty pattern matches at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// ---- 75 ----

void CES2ActivateCheckpointEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("checkpoint", checkpoint);
}

void CES2ActivateCheckpointEffect::CollectReferences(CES2Object* node, std::vector<CES2TargetRef>& list) {
    CES2CollectComponent(node, list, CES2NodeKind::Effect, "checkpoint", checkpoint);
}

void CES2ActivateCheckpointEffect::Execute() {
    // Works on a local copy, so the fallback below never overwrites the configured field and the
    // current checkpoint is looked up afresh at each execution.
    Ref<Checkpoint> target = checkpoint;
    if (!target) {
        const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
        if (!saves) {
            Node->Fire(true);
            return;
        }
        target = saves->get_CurrentCheckpoint().As<Checkpoint>();
        if (!target) {
            const Ref<CauseAndEffectSystem> system = Node->GetSystem();
            DebugLog::Log((system ? system->gameObject()->name() : std::string()) + ": no checkpoint to activate");
            Node->Fire(true);
            return;
        }
    }
    // Without a game manager there is no active character; asking must not make a manager.
    const Ref<GameManager> manager = GameRoot::Find<GameManager>();
    target->Activate(manager ? manager->GetActiveCharacter() : Ref<GameObject>());
    Node->Fire(true);
}

// ---- 46 ----

void CES2LoadLevelEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("scenePath", scenePath);
}

std::string CES2LoadLevelEffect::SceneNameFor(const std::string& path) {
    // Backslashes become slashes first, so that paths written either way split alike:
    // "Levels\Forest.scene.json" gives "Forest.scene.json", then "Forest", and the prefix goes in
    // front.
    std::string name = Path::GetFileName(ReplaceAll(path, "\\", "/"));
    // Scene files end in ".scene.json": everything from the first dot is extension.
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return kScenePrefix + name;
}

void CES2LoadLevelEffect::Execute() {
    Application::LoadLevel(SceneNameFor(scenePath));
    Node->Fire(true);
}

// ---- 47 ----

void CES2LoadNextLevelEffect::Execute() {
    ZoneManager* zones = FromRoot<ZoneManager>();
    if (!zones) return;
    // A request the zone manager refuses (a load under way) ends here without completing.
    try {
        zones->LoadNextLevel();
    } catch (const std::exception& e) {
        Debug::Log(std::string("LoadNextLevel effect: ") + e.what());
        return;
    }
    Node->Fire(true);
}

// ---- 42 ----

void CES2QuestEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("questName", questName);
    r.Field("clearQuest", clearQuest);
}

void CES2QuestEffect::Execute() {
    QuestLog* quests = QuestLog::get_Instance();
    if (clearQuest) {
        quests->ClearCurrentQuest();
    } else {
        const QuestRecord* quest = quests->FindQuestByName(questName);
        // Leaves the current quest as it was when the name is unknown.
        if (!quest) return;
        // The log may refuse the quest (and says why); the graph goes on either way.
        quests->SetCurrentQuest(quest->Id);
    }
    Node->Fire(true);
}

// ---- 21 ----

void CES2GameManagerAdvanceEffect::Execute() {
    if (const Ref<GameManager> manager = GameRoot::Find<GameManager>()) manager->TryBeginExitFromPlaying();
    else SetupFault::Report(*this, "no game manager to advance");
    Node->Fire(true);
}

// ---- 39 ----

void CES2PlayDialogEffect::Reflect(Reflector& r) {
    CES2EffectBehaviour::Reflect(r);
    r.Field("voiceLineId", voiceLineId);
    r.Field("duckLevel", duckLevel);
}

// Serves both the first start and every following line: `lineIndex_` says which line is due, and
// OnDialogCompleted raises it before calling here again.
void CES2PlayDialogEffect::Execute() {
    fades_.clear();
    if (!Node->GetSystem() || !Node->IsSystemRunning()) return;
    DialogManager* dialog = FromRoot<DialogManager>();
    // The handler is attached once for a whole run, not once per line. The flag is set even
    // without a dialog manager, because Close, Abort and teardown also read or clear it as the
    // sign that a run is under way.
    if (!subscribed_) {
        if (dialog) {
            handler_ = CES2LiveHandler<DialogCompletedHandler>(this, &CES2PlayDialogEffect::OnDialogCompleted);
            dialog->DialogCompleted += handler_;
        }
        subscribed_ = true;
    }
    // Without a table the entry found before stays.
    if (VoiceLineTable* table = FromRoot<VoiceLineTable>()) {
        const VoiceLineEntry* entry = table->FindById(voiceLineId);
        hasEntry_ = entry != nullptr;
        if (entry) {
            // A copy: the table may load again while the dialog plays.
            lineCount_ = std::max(0, entry->count);
            keys_ = entry->localisationKeys.value_or(std::vector<std::string>());
            subtitles_ = entry->subtitleResources.value_or(std::vector<std::string>());
            audioIds_ = entry->audioClipNames.value_or(std::vector<std::string>());
        }
    }
    if (!hasEntry_) {
        SetupFault::Report(*this, "Dialog " + Node->DescribeForErrors() + ": no voice line " + std::to_string(voiceLineId));
        return;
    }
    if (lineCount_ == 0) return;
    // The index outlives a teardown and the entry is looked up again for each line, so it may lie
    // past the end of a shorter entry; it then starts over.
    if (lineIndex_ >= lineCount_) lineIndex_ = 0;
    // A line that cannot play would leave the categories ducked for good: it is skipped.
    while (!PlayLine(dialog)) {
        Debug::LogWarning("Dialog " + Node->DescribeForErrors() + ": line " + std::to_string(lineIndex_) + " of voice line " +
                          std::to_string(voiceLineId) + " cannot play" + (dialog ? "" : " (no dialog manager)") +
                          "; skipped");
        if (++lineIndex_ >= lineCount_) {
            Close();
            return;
        }
    }
    StartCategoryFade(duckLevel, kDuckSeconds);
}

bool CES2PlayDialogEffect::PlayLine(DialogManager* dialog) {
    // Nothing would report the end of the line.
    if (!dialog) return false;
    // The three lists may be shorter than the line count; a missing item reads as an empty string
    // and is treated as not set.
    const auto at = static_cast<std::size_t>(lineIndex_);
    auto item = [at](const std::vector<std::string>& list) { return at < list.size() ? list[at] : std::string(); };
    std::string subtitle;
    if (const LocalisationManager* localisation = FromRoot<LocalisationManager>()) {
        const std::string key = item(keys_);
        if (!key.empty()) subtitle = localisation->GetString(key);
    }
    const std::string audioId = item(audioIds_);
    const Ref<AudioObject> audio =
        audioId.empty() ? Ref<AudioObject>() : AudioController::PlayByIdAttached(audioId, CES2ObjectRootTransform());
    // Sound is required, subtitles are not: a line without either kind of subtitle still plays,
    // with an empty entry list.
    if (!audio) return false;
    std::vector<SubtitleEntry> entries;
    if (subtitle.empty()) {
        const std::string resource = item(subtitles_);
        // A name the resource loader refuses (outside the resources folder) gives no subtitles;
        // the file may be timed text or SubRip.
        if (!resource.empty())
            if (const Ref<TextAsset> text = Resources::Load<TextAsset>(DialogManager::CleanText(resource)))
                entries = DialogManager::ParseSubtitles(text->text());
    } else {
        // One entry covers the whole sound, with seconds turned into milliseconds: 2.5 s left
        // gives 0 to 2500.
        const auto endMs = static_cast<int64_t>(static_cast<double>(audio->TimeLeft()) * 1000.0);
        entries.push_back({0, endMs, ReplaceAll(subtitle, kEscapedLineBreak, kLineBreak)});
    }
    dialog->PlayWithAudio(audio, entries);
    return true;
}

void CES2PlayDialogEffect::OnDialogCompleted(DialogManager* /*sender*/, DialogEventArgs* /*args*/) {
    if (!hasEntry_ || !subscribed_) return;
    // With three lines the index goes 0, 1, 2 through Execute; at 3 the run closes and the index
    // returns to 0.
    if (++lineIndex_ < lineCount_) {
        Execute();
        return;
    }
    Close();
}

void CES2PlayDialogEffect::Close() {
    Detach(FromRoot<DialogManager>());
    lineIndex_ = 0;
    // Has to be set before the fade starts, since a fade of zero length completes the node inside
    // StartCategoryFade.
    pendingCompletion_ = true;
    StartCategoryFade(0.0f, kRestoreSeconds);
}

void CES2PlayDialogEffect::Detach(DialogManager* dialog) {
    if (dialog && handler_) dialog->DialogCompleted -= handler_;
    handler_ = {};
    subscribed_ = false;
}

// `target` is an attenuation: 0 brings a category back to full level, and higher values duck it
// more. Targets are held to 0..1, and a negative duration counts as zero, which applies the level
// at once.
void CES2PlayDialogEffect::StartCategoryFade(float target, float duration) {
    const float t = Mathf::Clamp01(target);
    const float d = std::max(0.0f, duration);
    fades_.clear();
    if (d == 0.0f) {
        for (const char* category : kDuckedCategories) AudioController::SetCategoryAttenuation(category, t);
        if (pendingCompletion_) {
            // Cleared before Fire, so that whatever the completion sets off finds no completion
            // pending.
            pendingCompletion_ = false;
            Node->Fire(true);
        }
        return;
    }
    // Each fade starts from the present attenuation, so one that replaces a fade cut off at 0.4
    // goes on from 0.4 without a jump.
    for (const char* category : kDuckedCategories)
        fades_.emplace_back(category, AudioController::GetCategoryAttenuation(category), t, d);
}

void CES2PlayDialogEffect::OnUpdate() {
    CES2EffectBehaviour::OnUpdate();
    UpdateCategoryFades();
}

void CES2PlayDialogEffect::UpdateCategoryFades() {
    if (fades_.empty()) return;
    // Runs backwards because erasing an element shifts those behind it, which have already been
    // handled.
    for (std::size_t i = fades_.size(); i-- > 0;) {
        const CES2CategoryFadeState& fade = fades_[i];
        if (fade.HasEnded()) {
            // Writes the exact target, and does so before the erase, which ends the life of the
            // element `fade` refers to.
            AudioController::SetCategoryAttenuation(fade.categoryName, fade.targetValue);
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            AudioController::SetCategoryAttenuation(fade.categoryName, fade.ValueNow());
        }
    }
    // A ducking fade normally ends with nothing pending and just empties the list; after Close the
    // same point completes the node.
    if (fades_.empty() && pendingCompletion_) {
        pendingCompletion_ = false;
        Node->Fire(true);
    }
}

void CES2PlayDialogEffect::Abort() {
    if (!subscribed_) return;
    DialogManager* dialog = FromRoot<DialogManager>();
    // Detaches before stopping, so that a completion reported by the stop cannot start the next
    // line.
    Detach(dialog);
    if (dialog) dialog->Stop();
    // The next run begins with the first line, unlike after a teardown.
    lineIndex_ = 0;
    StartCategoryFade(0.0f, kRestoreSeconds);
}

void CES2PlayDialogEffect::OnTeardown() {
    CES2EffectBehaviour::OnTeardown();
    // Read before Detach, which clears `subscribed_`. The fade list is checked too, because after
    // Close the effect is detached while the categories are still coming back.
    const bool ducked = subscribed_ || !fades_.empty();
    if (subscribed_) {
        DialogManager* dialog = FromRoot<DialogManager>();
        Detach(dialog);
        if (dialog) {
            if (const Ref<kits::widgets::UILabel> label = dialog->get_Label()) label->set_text("");
            dialog->Stop();
        }
    }
    // No update reaches a torn-down graph: the categories come back now, or they would stay
    // ducked. The line reached stays for the next run.
    if (ducked) {
        fades_.clear();
        pendingCompletion_ = false;
        for (const char* category : kDuckedCategories) AudioController::SetCategoryAttenuation(category, 0.0f);
    }
}

namespace {
// The initialiser of this constant does the registration during static initialisation; an effect
// class added to this file belongs in the list as well.
const bool registered = CES2RegisterClasses<CES2ActivateCheckpointEffect, CES2LoadLevelEffect, CES2LoadNextLevelEffect,
                                            CES2QuestEffect, CES2GameManagerAdvanceEffect, CES2PlayDialogEffect>(CES2Family::Effect);
}  // namespace

}  // namespace game
