#pragma once
// One-frame stamps of virtual button names: a button the touch controls press counts as gone
// down in the frame of its stamp and as gone up in the next one when game code asks the input
// wrapper by button name. The table is class-wide (16 names); a FrameStampedEvents component in
// the loaded scenes clears stamps two frames old.
#include <array>
#include <string>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace game {

class FrameStampedEvents : public MonoBehaviour {
    ENGINE_COMPONENT(FrameStampedEvents, MonoBehaviour)
public:
    static constexpr int kCapacity = 16;

    struct Entry {
        std::string name;  // empty: free
        int frame = 0;
    };

    // Stamps the name with the current frame (its entry, or the first free one; a full table
    // logs an error and keeps nothing).
    static void Stamp(const std::string& name);
    // The frame of the name's stamp, or -1.
    static int GetFrame(const std::string& name);
    static bool HappenedThisFrame(const std::string& name);
    static bool HappenedLastFrame(const std::string& name);
    // One-frame press of an action on the scene's touch controls (a log line without them).
    static void PressOnTouchControls(int id);
    static void PressOnTouchControls(InputAction action) { PressOnTouchControls(ActionId(action)); }
    static const std::array<Entry, kCapacity>& Entries();
    static void Clear();

protected:
    void Update() override;
};

}  // namespace game
