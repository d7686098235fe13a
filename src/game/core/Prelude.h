#pragma once
// Game code sees the engine's names through this header.
namespace engine {}
namespace game {
using namespace engine;
}
