#pragma once
// The people playing on this device: at most two local players, each with the id the input
// code uses to pick its controller and a second id that front-end and removal code match on.
// Every change of the list goes out as platform message 0, 1 or 2.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

// A player of a device without sign-in; a platform with user profiles overrides the virtuals.
class LocalPlayer {
public:
    explicit LocalPlayer(int id);
    LocalPlayer(int secondId, int id);
    virtual ~LocalPlayer() = default;

    int get_Id() const { return id_; }
    void set_Id(int id) { id_ = id; }
    int get_IdB() const { return secondId_; }
    void set_IdB(int id) { secondId_ = id; }

    virtual int GetUserHandle() const { return 0; }
    virtual int GetControllerSlot() const { return 0; }
    virtual std::string GetDisplayName() const { return {}; }
    virtual bool IsSignedIn() const { return true; }
    virtual int GetProfileState() const { return 0; }
    virtual void SetFlag() { flag_ = true; }
    virtual void ClearFlag() { flag_ = false; }
    virtual bool ReadFlag() const { return flag_; }
    virtual void OnSignedIn() {}
    virtual void OnSignedOut() {}
    virtual void OnProfileChanged() {}

private:
    int id_ = -1;
    int secondId_ = -1;
    bool flag_ = false;
};

class LocalPlayerFactory {
public:
    static std::unique_ptr<LocalPlayer> Create(int id);
};

// The debug overlay that lists the local players; drawn while the manager's switch is on.
class LocalPlayerOverlay : public MonoBehaviour {
    ENGINE_COMPONENT(LocalPlayerOverlay, MonoBehaviour)
protected:
    void OnGUI() override;
};

class LocalPlayerManager : public ManagerBase {
public:
    static constexpr int kMaxPlayers = 2;
    static constexpr const char* kDebugSwitchName = "local_players_debug";

    LocalPlayerManager() = default;

    // The game root's manager, or null.
    static LocalPlayerManager* get_Instance();

    int get_Count() const { return static_cast<int>(players_.size()); }
    bool HasPlayers() const { return !players_.empty(); }
    LocalPlayer* GetPlayer(int index) const;
    LocalPlayer* get_First() const { return GetPlayer(0); }
    bool IsFirstSecondId(int secondId) const;
    int IndexOf(int id) const;
    int IndexOfSecondId(int secondId) const;
    LocalPlayer* FindPlayer(int id) const;

    // A duplicate id or a third player is refused (log only).
    void AddPlayer(int id);
    // Index 0 removes everyone; index 1 removes the second player; anything else is ignored.
    void RemovePlayerAt(int index);
    // Announces each removal from the last index down, then message 2 (also when empty).
    void RemoveAll();
    void RemoveAllButFirst();
    void RemoveById(int id);
    void RemoveBySecondId(int secondId, bool announce);
    void RemoveBySecondId(int secondId) { RemoveBySecondId(secondId, true); }

    void OnInitialise() override;
    void OnStart() override;
    void OnUpdate() override;

    // The developer switch: above 0 turns logging and the player overlay on.
    int get_DebugLevel() const;
    bool get_ShowOverlay() const { return showOverlay_; }
    // The overlay object, made and dropped by the per-frame hook; null while it is down.
    Ref<GameObject> get_Overlay() const { return overlay_; }
    static constexpr const char* kOverlayName = "Local players overlay";

    // The lines the overlay draws: a count line, then one line per player.
    std::vector<std::string> DescribeForOverlay() const;
    // One GUI pass of the overlay: a box on the lower left fifth of the screen with the lines.
    void DrawOverlay() const;

private:
    void RemoveEntryAndAnnounce(int index, bool announce);

    bool showOverlay_ = false;
    Ref<GameObject> overlay_;
    std::vector<std::unique_ptr<LocalPlayer>> players_;
    std::unique_ptr<ConsoleVariable> debugSwitch_;
};

}  // namespace game
