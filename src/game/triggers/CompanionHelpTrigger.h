#pragma once
// A place where the companion stops and helps: while it stands in the volume the volume is its
// help target and holds it in its wait state; every frame the volume tests a set of conditions
// over two points (the subject and the reference), and once they have held for holdTime it is
// ready and the companion goes back to what it did. A developer panel shows the settings while
// the game manager's debug flag is on.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class CompanionAI;
class DebugSingletonHelper;

// The condition bits, in the order they are tested.
struct HelpConditions {
    enum : int {
        BothActiveInZone = 0x1,
        Distance = 0x2,
        LineOfSight = 0x4,
        Velocity = 0x8,
        Wind = 0x10,
        Side = 0x20,
        CompanionPosition = 0x40,
        ObjectStates = 0x80,
    };
};

// An object that must not be in a state: the target answers an integer state (an AI its
// current state id, anything else through IWatchedState).
class WatchedObjectState {
public:
    WatchedObjectState() = default;
    WatchedObjectState(Ref<Component> target_, int value_) : target(std::move(target_)), value(value_) {}
    void Reflect(Reflector& r);

    Ref<Component> target;
    int value = 0;
};

// A component whose integer state volumes watch.
class IWatchedState {
public:
    virtual ~IWatchedState() = default;
    virtual int GetWatchedState() const = 0;
};

// The state the target answers; false when it answers none (missing, or of no such kind).
bool ReadWatchedState(const Ref<Component>& target, int& state);

class CompanionHelpTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(CompanionHelpTrigger, CharacterTrigger)
public:
    static constexpr const char* kSubjectMarkerName = "Help Subject";
    static constexpr const char* kReferenceMarkerName = "Help Reference";
    // The companion's bool while it waits sheltering from the wind.
    static constexpr const char* kShelterBool = "CompanionShelter";

    CompanionHelpTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void ResolveTargetFromId(bool force) override;
    void Awake() override;
    void Update() override;
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    void OnGUI() override;
    void OnDestroy() override;

    bool get_Ready() const { return ready; }
    bool get_WindBlocked() const { return windBlocked; }
    void set_WindBlocked(bool value) { windBlocked = value; }
    // Makes the volume the companion's help target and resolves the two points.
    void Claim(const Ref<CompanionAI>& client);
    // true: ready at once without a hold time, else after it; false: not ready, timing stopped.
    void SetReady(bool flag);
    static bool HasBit(int mask, int bit) { return (static_cast<unsigned>(mask) >> (bit & 31)) & 1u; }
    Ref<Transform> get_Subject() const { return subject; }
    Ref<Transform> get_Reference() const { return reference; }
    Ref<CompanionAI> get_Companion() const { return companion; }

    bool active = false;
    int conditions = HelpConditions::BothActiveInZone;
    int distanceMeasure = 3;
    int distanceCompare = 2;
    float distanceThreshold = 0.0f;
    float speedThreshold = 0.01f;
    int subjectSpeedTest = 0;
    bool subjectSpeedPositive = false;
    int referenceSpeedTest = 0;
    bool referenceSpeedPositive = false;
    bool animateHelp = false;
    int helpAnimation = 2;
    int subjectKind = 0;
    Ref<Transform> subjectObject;
    std::string subjectId;
    int referenceKind = 0;
    Ref<Transform> referenceObject;
    std::string referenceId;
    float windThreshold = 0.0f;
    int windCompare = 2;
    bool windAbsolute = false;
    bool windRepeat = false;
    float windInterval = 0.25f;
    int windCount = 3;
    float holdTime = 0.0f;
    int sideAxis = 0;
    bool sideGreater = true;
    int companionPositionMode = 0;
    std::vector<WatchedObjectState> watchedStates;
    Color idleColor{0.9f, 0.4f, 0.0f, 0.6f};
    Color readyColor{0.0f, 0.7f, 0.3f, 0.6f};

private:
    // The point of a kind: 0 the object, 1 the girl, 2 the fox, 3 the companion's leader (with
    // leader); other kinds keep the current one.
    Ref<Transform> ResolvePoint(int kind, const Ref<Transform>& object, const Ref<Transform>& current,
                                bool leader) const;
    bool TestWind();
    bool TestDistance() const;
    bool TestVelocity() const;
    bool TestCompanionPosition();
    bool TestObjectStates() const;
    // A companion AI on the other, not in its scripted move, or none.
    Ref<CompanionAI> OtherCompanion() const;
    void StoreIds();

    Ref<CompanionAI> companion;
    Ref<Transform> subject;
    Ref<Transform> reference;
    GameTimer holdTimer;
    GameTimer windTimer;
    int windSamples = 0;
    bool ready = false;
    Ref<DebugSingletonHelper> debugPanelObject;
    bool windBlocked = false;
};

}  // namespace game
