#pragma once
// The game-state variables a save slot keeps: every committed variable (the values the last
// checkpoint settled), whether it came from the variables file or was made during play. The
// variables file's own writer keeps only the variables read from the file, and a checkpoint's
// commit copies every value into variables that are not, so a slot written with it would hold
// nothing after the first checkpoint.
//
// The text has the variables file's shape: one JSON object whose members, all under one key,
// are the variables in table order, each an object with the name, the value as text and a
// kind word.
#include <cstddef>
#include <string>

#include "game/core/Prelude.h"

namespace game {

class GameStateVariables;

class SlotVariables {
public:
    static constexpr const char* kEntryKey = "variable";
    static constexpr const char* kNameKey = "name";
    static constexpr const char* kValueKey = "value";
    static constexpr const char* kKindKey = "kind";
    static constexpr const char* kIntWord = "int";
    static constexpr const char* kFloatWord = "float";
    static constexpr const char* kTextWord = "text";
    // The text comes from the save file: anything longer is refused unread.
    static constexpr std::size_t kMaxTextLength = 1u << 20;

    // The committed table as slot text (an object without members when nothing is committed).
    static std::string Write(const GameStateVariables& variables);
    // Sets the variables of the text, in order, through the store's setters (a variable that
    // exists keeps its place; a value that does not read as its kind is taken as text, which
    // the variable reads by its own kind). An empty text sets nothing and answers true. Text
    // that is too long, not a JSON object, damaged or holding a member without a name or value
    // answers false with a warning; the members before the fault stay set.
    static bool Read(const std::string& text, GameStateVariables& variables);
};

}  // namespace game
