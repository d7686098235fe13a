#pragma once
// The ids of the two playable characters. A character slot index (0 the girl, 1 the fox) is the
// id minus Girl. The ids travel as ints (character markers, content fields, console and event
// arguments), so the enum is unscoped with an int base: an id passes wherever an int id is
// taken, and is written CharacterId::Girl at every use.
namespace game {

enum CharacterId : int {
    Girl = 5,  // the girl: slot 0, the character the player starts with
    Fox = 6,   // the fox: slot 1
};

}  // namespace game
