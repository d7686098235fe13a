#pragma once
// The interface of every game-wide manager that the game root builds, and the base class with
// empty hooks that managers derive from. An override that extends a hook calls the base first.
#include "game/core/Prelude.h"

namespace game {

// The settings store handed to the settings hooks: the current save slot's key/value store.
class AsyncSaveWriter;

class IManager {
public:
    virtual ~IManager() = default;
    virtual void OnInitialise() = 0;
    virtual void OnStart() = 0;
    virtual void OnShutdown() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnDrawGui() = 0;
    virtual void OnSaveSettings(AsyncSaveWriter* store) = 0;
    virtual void OnLoadSettings(AsyncSaveWriter* store) = 0;
};

class ManagerBase : public IManager {
public:
    ManagerBase() = default;
    void OnInitialise() override {}
    void OnStart() override {}
    void OnShutdown() override {}
    void OnUpdate() override {}
    void OnDrawGui() override {}
    void OnSaveSettings(AsyncSaveWriter* /*store*/) override {}
    void OnLoadSettings(AsyncSaveWriter* /*store*/) override {}
};

}  // namespace game
