#pragma once
// The shared vocabulary of the cause-and-effect graphs: node and link kinds, stop modes, value
// operations, menu categories and the small records the graph code passes around.
#include <string>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/Prelude.h"

namespace game {

enum class CES2NodeKind : int {
    Trigger = 0,
    Condition = 1,
    Effect = 2,
    SystemControl = 3,
    Group = 4,
    Value = 5,
    CompoundValue = 6,
    Logic = 7,
};

// What an active input of a link does to the node it feeds.
enum class CES2LinkKind : int {
    Normal = 0,        // counts toward the all/any rule
    AbortRunning = 1,  // an effect cuts short its delays or aborts its component
    Stop = 2,
    Reenable = 3,
};

// Bits of an effect's StopMode: what an AbortRunning input does.
enum CES2StopMode : int {
    CancelInputDelay = 1,
    AbortComponent = 2,
    FinishFireDelay = 4,
    AllStopModes = 7,
};

enum class CES2ValueOperation : int { Set = 0, Multiply = 1, Add = 2, Approach = 3 };

// The comparison a condition node applies; the tested value is the left operand.
enum class CES2CompareOp : int { Equal = 0, Greater = 1, Less = 2 };

// Menu category of a node component class.
enum class CES2Category : int {
    AIAndCharacters = 0,
    Animation = 1,
    Audio = 2,
    Camera = 3,
    Game = 4,
    Environment = 5,
    Gameplay = 6,
    Input = 7,
    LogicAndData = 8,
    ObjectsAndTransforms = 9,
    Physics = 10,
    CinematicsAndUI = 11,
};
constexpr int kCES2CategoryCount = 12;

// One scene object a node component refers to, tagged with the family's node kind.
struct CES2TargetRef {
    CES2TargetRef() = default;
    CES2TargetRef(Ref<GameObject> target, int kind) : Target(std::move(target)), Kind(kind) {}
    Ref<GameObject> Target;
    int Kind = 0;
};

// Holds a flag set for a scope: cleared on every way out, a throw included.
class CES2FlagScope {
public:
    explicit CES2FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~CES2FlagScope() { flag_ = false; }
    CES2FlagScope(const CES2FlagScope&) = delete;
    CES2FlagScope& operator=(const CES2FlagScope&) = delete;

private:
    bool& flag_;
};

// Old and new id of a node copied by a group duplicate.
struct CES2IdPair {
    CES2IdPair() = default;
    CES2IdPair(int oldId, int newId) : OldId(oldId), NewId(newId) {}
    int OldId = -1;
    int NewId = -1;
};

class CES2Object;

// An element of a group's editor records: two node references, two rectangles, two vectors.
class CES2LayoutRecord {
public:
    CES2LayoutRecord() = default;
    CES2LayoutRecord(CES2Object* first, CES2Object* second, const Rect& firstRect)
        : first_(first), second_(second), firstRect_(firstRect) {}

    CES2Object* get_First() const { return first_; }
    void set_First(CES2Object* v) { first_ = v; }
    CES2Object* get_Second() const { return second_; }
    void set_Second(CES2Object* v) { second_ = v; }
    const Rect& get_FirstRect() const { return firstRect_; }
    void set_FirstRect(const Rect& v) { firstRect_ = v; }
    const Rect& get_SecondRect() const { return secondRect_; }
    void set_SecondRect(const Rect& v) { secondRect_ = v; }
    const Vector2& get_FirstPoint() const { return firstPoint_; }
    void set_FirstPoint(const Vector2& v) { firstPoint_ = v; }
    const Vector2& get_SecondPoint() const { return secondPoint_; }
    void set_SecondPoint(const Vector2& v) { secondPoint_ = v; }

private:
    CES2Object* first_ = nullptr;
    CES2Object* second_ = nullptr;
    Rect firstRect_;
    Rect secondRect_;
    Vector2 firstPoint_;
    Vector2 secondPoint_;
};

// A scene component holding an ordered list of object references and one further reference.
class CES2ObjectList : public MonoBehaviour {
    ENGINE_COMPONENT(CES2ObjectList, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Field("Objects", Objects);
        r.Field("Extra", Extra);
    }
    void Add(const Ref<Object>& o) { Objects.push_back(o); }
    Ref<Object> Item(int index) const {
        return index >= 0 && index < Count() ? Objects[static_cast<size_t>(index)] : Ref<Object>();
    }
    void RemoveAt(int index) {
        if (index >= 0 && index < Count()) Objects.erase(Objects.begin() + index);
    }
    int Count() const { return static_cast<int>(Objects.size()); }

    std::vector<Ref<Object>> Objects;
    Ref<Object> Extra;
};

// What a timed object effect does when its run ends: complete, run again from the start, or
// turn round and run back (and so on).
enum class CES2EndMode : int { Finish = 0, Restart = 1, Reverse = 2 };

// Value-input names shared by every effect with the same concept.
inline constexpr const char* kCES2SpeedInput = "Speed";
inline constexpr const char* kCES2DurationInput = "Duration";

}  // namespace game
