#pragma once
// The play flag behind Application::isPlaying(). The program always plays; tests switch it off
// to run what the authoring tools run outside play. Application::ResetForTests puts it back.
namespace engine {
void SetPlayingForTests(bool playing);
}  // namespace engine
