#pragma once
// The callback types that several subsystems share. Each is an engine Delegate: values combine
// in order, removal takes the last equal part, invocation runs on a snapshot. Callers test a
// value before invoking it.
#include <string>
#include <vector>

#include "engine/io/JSONObject.h"
#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class SceneLoadJob;
// The sender of a remote-inspector datagram.
struct NetworkEndpoint;

// Event bus listener: (event id, sender or null, arguments or null).
using GameEventHandler = Delegate<void(GameEventId, Ref<GameObject>, GameEventArgs*)>;
// Run by the game manager when a spawn transition ends.
using GameManagerNotifyHandler = Delegate<void()>;
// Parameterless delayed call.
using ActionHandler = Delegate<void()>;
// Delayed call with an argument.
using GameEventArgsHandler = Delegate<void(GameEventArgs*)>;
// Developer console command: (command line, words).
using ConsoleCommandHandler = Delegate<void(const std::string&, const std::vector<std::string>&)>;
// Remote inspector message: (message, sender's endpoint).
using JsonObjectCallback = Delegate<void(const JSONObject&, const NetworkEndpoint&)>;
// A scene load job reached its ready point.
using SceneLoadJobHandler = Delegate<void(SceneLoadJob&)>;
// Results of the platform variants' operations and of the asset bundle steps. They share one
// shape, so they are one C++ type.
using PlatformCallbackA = Delegate<void(bool)>;
using PlatformCallbackB = Delegate<void(bool)>;
using AssetBundleCallback = Delegate<void(bool)>;

}  // namespace game
