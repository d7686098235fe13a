/*
 * Turns the committed game-state variables into JSON text for a save slot and sets them again from
 * such text. Write and Read share the keys and kind words of the header, so changing one of those
 * words affects slots already written. Read applies each member as it reaches it and undoes
 * nothing, so a false answer can leave the store partly updated.
 */
#include "game/state/SlotVariables.h"

#include <memory>

#include "engine/io/JSONObject.h"
#include "engine/object/Debug.h"
#include "game/core/StringUtils.h"
#include "game/state/GameStateVariables.h"

namespace game {

namespace {

const char* KindWord(GameStateVariables::Kind kind) {
    switch (kind) {
        case GameStateVariables::Kind::Integer: return SlotVariables::kIntWord;
        case GameStateVariables::Kind::Float: return SlotVariables::kFloatWord;
        // Kinds other than Integer and Float are saved as text and go back through SetFromText.
        default: return SlotVariables::kTextWord;
    }
}

void Warn(const std::string& why) { Debug::LogWarning("Saved game variables not restored: " + why); }

}  // namespace

std::string SlotVariables::Write(const GameStateVariables& variables) {
    const std::unique_ptr<JSONObject> root = JSONObject::CreateObject();
    for (const std::string& name : variables.GetNames()) {
        // Only what a checkpoint (or a commit) settled; a value changed since goes with the
        // next commit.
        const std::string value = variables.GetCommittedString(name);
        // A variable with an empty committed value gets no member, so Read leaves it as it finds
        // it in the store.
        if (value.empty()) continue;
        JSONObject* entry = root->AddObject(kEntryKey);
        entry->AddField(kNameKey, name);
        entry->AddField(kValueKey, value);
        entry->AddField(kKindKey, KindWord(variables.GetKind(name)));
    }
    return root->Print(false);
}

bool SlotVariables::Read(const std::string& text, GameStateVariables& variables) {
    if (text.empty()) return true;
    // The limit itself passes: 1048576 bytes are parsed, 1048577 are refused.
    if (text.size() > kMaxTextLength) {
        Warn("the text is " + std::to_string(text.size()) + " bytes long");
        return false;
    }
    std::unique_ptr<JSONObject> root;
    std::string error;
    const bool whole = JSONObject::TryParse(text, root, &error);
    // A failed parse can still leave a root object; its members are applied below before the
    // failure is reported.
    if (!root || !root->IsObject()) {
        Warn(whole ? std::string("the text is no JSON object") : error);
        return false;
    }
    // The members share one key, so they are walked as a list rather than looked up by key.
    for (const std::unique_ptr<JSONObject>& entry : root->list) {
        const JSONObject* name = entry->GetField(kNameKey);
        const JSONObject* value = entry->GetField(kValueKey);
        if (name == nullptr || !name->IsString() || name->str.empty() || value == nullptr || !value->IsString()) {
            Warn("a member has no name or value");
            return false;
        }
        const std::string kind = entry->GetString(kKindKey);
        int asInt = 0;
        float asFloat = 0.0f;
        // An "int" member holding "abc" fails the parse and falls through to SetFromText. SetInt
        // takes the value before the flag, SetFloat after it.
        if (kind == kIntWord && StringUtils::TryParseInt(value->str, asInt)) variables.SetInt(name->str, asInt, false);
        else if (kind == kFloatWord && StringUtils::TryParseFloat(value->str, asFloat)) variables.SetFloat(name->str, false, asFloat);
        else variables.SetFromText(name->str, value->str, false);
    }
    if (!whole) {
        Warn(error);
        return false;
    }
    return true;
}

}  // namespace game
