#pragma once
// The game manager's quiet presentation: while its console variable holds 1, indicators and
// subtitles stay hidden and voice lines are stopped. The game manager declares the variable when
// it wakes; without it (or without a console) the quiet presentation is off.
namespace game::QuietMode {

inline constexpr const char* kSwitchName = "gm_quiet";

// The game manager's IsQuietMode.
bool IsOn();

}  // namespace game::QuietMode
