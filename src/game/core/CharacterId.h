#pragma once
// The ids of the two playable characters. A character slot index (0 the girl, 1 the fox) is the
// id minus Girl. The ids travel as ints (character markers, content fields, console and event
// arguments), so the enum is unscoped with an int base: an id passes wherever an int id is
// taken. It lives in a namespace of its own so that its enumerators do not spill into the game
// namespace; write CharacterId::Girl.
namespace game {

namespace character_ids {
enum CharacterId : int {
    Girl = 5,  // the girl: slot 0, the character the player starts with
    Fox = 6,   // the fox: slot 1
};
}  // namespace character_ids
using character_ids::CharacterId;

}  // namespace game
