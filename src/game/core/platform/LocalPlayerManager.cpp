/*
 * Keeps the list of local players and announces changes to it as platform messages. Additions go
 * through AddPlayer; the removal methods end in RemoveEntryAndAnnounce, which erases first and
 * broadcasts second. Handlers run inside that broadcast and may change the list again, so an index
 * is checked against the current count before each removal. Removing the first player empties the
 * list. The per-frame hook makes or drops an overlay object whose GUI pass calls back into the
 * manager to draw the list.
 */
#include "game/core/platform/LocalPlayerManager.h"

#include <string>

#include "engine/gui/GUI.h"
#include "engine/io/Device.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/HandlerStack.h"

namespace game {

namespace {
// Log lines of this manager write nothing, as every plain log entry point of the game.
void Log(const std::string& /*line*/) {}
}  // namespace

LocalPlayer::LocalPlayer(int id) : id_(id), secondId_(id) { ClearFlag(); }
// The second id comes first here: LocalPlayer(7, 3) has id 3 and second id 7. ClearFlag is
// virtual, but during construction this class's own version runs.
LocalPlayer::LocalPlayer(int secondId, int id) : id_(id), secondId_(secondId) { ClearFlag(); }

std::unique_ptr<LocalPlayer> LocalPlayerFactory::Create(int id) { return std::make_unique<LocalPlayer>(id); }

LocalPlayerManager* LocalPlayerManager::get_Instance() { return GameRoot::Find<LocalPlayerManager>(); }

// The manager keeps ownership, so the pointer is valid only until that player is removed.
LocalPlayer* LocalPlayerManager::GetPlayer(int index) const {
    if (index < 0 || index >= get_Count()) return nullptr;
    return players_[static_cast<size_t>(index)].get();
}

bool LocalPlayerManager::IsFirstSecondId(int secondId) const {
    const LocalPlayer* first = get_First();
    return first != nullptr && first->get_IdB() == secondId;
}

int LocalPlayerManager::IndexOf(int id) const {
    for (int i = 0; i < get_Count(); ++i)
        if (players_[static_cast<size_t>(i)]->get_Id() == id) return i;
    return -1;
}

int LocalPlayerManager::IndexOfSecondId(int secondId) const {
    for (int i = 0; i < get_Count(); ++i)
        if (players_[static_cast<size_t>(i)]->get_IdB() == secondId) return i;
    return -1;
}

// An unknown id gives index -1, which GetPlayer turns into null.
LocalPlayer* LocalPlayerManager::FindPlayer(int id) const { return GetPlayer(IndexOf(id)); }

void LocalPlayerManager::AddPlayer(int id) {
    if (IndexOf(id) >= 0) {
        Log("local player already present: " + std::to_string(id));
        return;
    }
    const bool verbose = get_DebugLevel() > 0;
    if (verbose) Log("adding local player " + std::to_string(id));
    if (get_Count() == kMaxPlayers) {
        if (verbose) Log("no room for another local player");
        return;
    }
    // The player is in the list before the message goes out, so a handler can look it up by the
    // index it receives: 0 for the first player, 1 for the second.
    players_.push_back(LocalPlayerFactory::Create(id));
    BroadcastPlatformMessage(PlatformMessage::kLocalPlayerAdded, get_Count() - 1, nullptr);
}

// The index must be valid; callers check it. With announce false the entry goes without message 1.
void LocalPlayerManager::RemoveEntryAndAnnounce(int index, bool announce) {
    // The id is copied first because erasing the entry destroys the player. The payload is a local
    // that outlives the broadcast.
    IntEventArgs removed(players_[static_cast<size_t>(index)]->get_Id());
    players_.erase(players_.begin() + index);
    if (announce) BroadcastPlatformMessage(PlatformMessage::kLocalPlayerRemoved, index, &removed);
}

void LocalPlayerManager::RemovePlayerAt(int index) {
    // Index 1 with a single player is refused by the count test; a negative index already fails
    // the first one.
    if ((index != 0 && index != 1) || index >= get_Count()) {
        Log("no local player at index " + std::to_string(index));
        return;
    }
    if (get_DebugLevel() > 0) Log("removing local player at " + std::to_string(index));
    if (index == 0) {
        RemoveAll();  // without the first player nobody is left playing
        return;
    }
    RemoveEntryAndAnnounce(1, true);
}

void LocalPlayerManager::RemoveAll() {
    if (get_DebugLevel() > 0) Log("removing every local player");
    // With two players the messages are 1 with value 1, 1 with value 0, then 2. Going down, an
    // erase never shifts an entry still to be visited.
    for (int i = get_Count() - 1; i >= 0; --i) {
        if (i >= get_Count()) continue;  // a handler removed players meanwhile
        RemoveEntryAndAnnounce(i, true);
    }
    BroadcastPlatformMessage(PlatformMessage::kAllLocalPlayersRemoved, 0, nullptr);
}

void LocalPlayerManager::RemoveAllButFirst() {
    if (get_Count() < 2) return;
    // Stops at index 1, since RemovePlayerAt(0) would empty the list.
    for (int i = get_Count() - 1; i >= 1; --i) RemovePlayerAt(i);
}

void LocalPlayerManager::RemoveById(int id) {
    for (int i = get_Count() - 1; i >= 0; --i) {
        // The count is tested before the entry is read, because a handler called for the previous
        // removal may have shortened the list.
        if (i >= get_Count() || players_[static_cast<size_t>(i)]->get_Id() != id) continue;
        if (get_DebugLevel() > 0) Log("removing local player " + std::to_string(id) + " at " + std::to_string(i));
        if (i == 0) {
            RemoveAll();
            return;
        }
        RemoveEntryAndAnnounce(i, true);
    }
}

void LocalPlayerManager::RemoveBySecondId(int secondId, bool announce) {
    for (int i = get_Count() - 1; i >= 0; --i) {
        if (i >= get_Count() || players_[static_cast<size_t>(i)]->get_IdB() != secondId) continue;
        if (i == 0) {
            // For the first player announce is not consulted: RemoveAll broadcasts its messages
            // either way.
            RemoveAll();
            return;
        }
        RemoveEntryAndAnnounce(i, announce);
    }
}

void LocalPlayerManager::OnInitialise() {
    ManagerBase::OnInitialise();
    debugSwitch_ = std::make_unique<ConsoleVariable>(kDebugSwitchName, 0, 1);
}

void LocalPlayerManager::OnStart() {
    ManagerBase::OnStart();
    // Reaches only the players present at this call; AddPlayer does not set the flag.
    for (auto& player : players_) player->SetFlag();
}

void LocalPlayerManager::OnUpdate() {
    ManagerBase::OnUpdate();
    for (auto& player : players_) (void)player->ReadFlag();
    if (get_DebugLevel() <= 0) {
        // The reference is cleared along with the object, so turning the switch on again builds a
        // new overlay.
        if (overlay_) Object::Destroy(overlay_);
        overlay_ = Ref<GameObject>();
        return;
    }
    // One overlay serves until the switch goes off; without this test each frame would add
    // another.
    if (overlay_) return;
    overlay_ = GameObject::Create(kOverlayName);
    // Keeps the overlay object alive across scene loads.
    Object::DontDestroyOnLoad(overlay_);
    overlay_->AddComponent<LocalPlayerOverlay>();
}

// Reads as 0 until OnInitialise has made the console variable, so earlier calls are valid.
int LocalPlayerManager::get_DebugLevel() const { return debugSwitch_ ? debugSwitch_->get_IntValue() : 0; }

void LocalPlayerManager::DrawOverlay() const {
    if (get_DebugLevel() <= 0 && !showOverlay_) return;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Rect box(0.0f, 0.5f * h, 0.2f * w, 0.5f * h);
    GUI::Box(box, GUIContent("Local players"));
    const std::vector<std::string> lines = DescribeForOverlay();
    // On a 1000 by 800 screen the box starts at y 400 and is 200 wide; the lines are drawn at y
    // 425, 450 and 475.
    for (size_t i = 0; i < lines.size(); ++i) {
        const float y = box.y + 25.0f + 25.0f * static_cast<float>(i);
        GUI::Label(Rect(box.x + 2.0f, y, 0.2f * w, 0.5f * h), GUIContent(lines[i]));
    }
}

void LocalPlayerOverlay::OnGUI() {
    // The manager is looked up each pass: the overlay never outlives the root's manager in use.
    if (!GameRoot::get_HasInstance()) return;
    if (const LocalPlayerManager* owner = LocalPlayerManager::get_Instance()) owner->DrawOverlay();
}

std::vector<std::string> LocalPlayerManager::DescribeForOverlay() const {
    std::vector<std::string> lines{"players: " + std::to_string(get_Count())};
    for (int i = 0; i < get_Count(); ++i)
        lines.push_back("player " + std::to_string(i) + " id " + std::to_string(GetPlayer(i)->get_Id()));
    return lines;
}

}  // namespace game
