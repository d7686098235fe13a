#include "game/characters/girl/SharedCharacterStates.h"

#include "engine/animation/Animator.h"

namespace game {

const std::array<const char*, SharedCharacterStates::kStateCount>& SharedCharacterStates::StateNames() {
    // The names are the characters' animator states; they differ from every name of the
    // character base's and the humanoid's tables, so that no two tables share a hash.
    static const std::array<const char*, kStateCount> names = {
        "Stand",          "StandLook",       "StandRest",       "StandWait",      "StandAlt",
        "CommonMove05",   "CommonMove06",    "CommonMove07",    "HoldOn",         "HoldOnMove",
        "HoldOnMoveBack", "HoldLetGo",       "CommonActive",    "CommonBool13",   "Suspended",
        "SuspendedAlt",   "LookAway",        "CommonRecover",   "CommonReset",    "CommonResetAlt",
        "EdgeStop",       "EdgeStopAlt",     "EdgeStopEnd",     "CommonState23",  "CommonState24",
        "CommonState25",  "CommonState26",   "CommonState27",   "CommonState28",  "CommonState29",
        "CommonState30",  "CommonState31",   "CommonState32",   "CommonState33",  "CommonState34",
        "CommonState35",  "CommonState36",   "TraverseToNear",  "TraverseToFar",  "TraverseNextNear",
        "TraverseNextFirst"};
    return names;
}

int SharedCharacterStates::StateHash(int index) {
    static const std::array<int, kStateCount> hashes = [] {
        std::array<int, kStateCount> h{};
        for (int i = 0; i < kStateCount; ++i) h[i] = engine::Animator::StringToHash(StateNames()[i]);
        return h;
    }();
    return hashes[index];
}

void SharedCharacterStates::StateHash0::Enter() {
    CharacterAnimState::Enter();
}

void SharedCharacterStates::StateHash0::EnterComplete() {
    CharacterAnimState::EnterComplete();
}

bool SharedCharacterStates::StateHash0::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

void SharedCharacterStates::StateHash4::Enter() {
    StateHash0::Enter();
}

void SharedCharacterStates::StateHash8::Enter() {
    CharacterAnimState::Enter();
}

bool SharedCharacterStates::StateHash8::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

void SharedCharacterStates::StateHash8::Exit() {
    CharacterAnimState::Exit();
}

void SharedCharacterStates::StateHash9::Enter() {
    CharacterAnimState::Enter();
}

bool SharedCharacterStates::StateHash9::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

bool SharedCharacterStates::StateHash11::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

void SharedCharacterStates::StateHash11::ExitBegin() {
    CharacterAnimState::ExitBegin();
}

void SharedCharacterStates::StateHash11::Exit() {
    CharacterAnimState::Exit();
}

void SharedCharacterStates::StateHash12::Enter() {
    CharacterAnimState::Enter();
}

void SharedCharacterStates::StateHash12::Exit() {
    CharacterAnimState::Exit();
}

void SharedCharacterStates::StateHash13::Enter() {
    CharacterAnimState::Enter();
}

void SharedCharacterStates::StateHash14::Enter() {
    CharacterAnimState::Enter();
}

bool SharedCharacterStates::StateHash14::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

void SharedCharacterStates::StateHash16::Enter() {
    CharacterAnimState::Enter();
}

void SharedCharacterStates::StateHash16::Exit() {
    CharacterAnimState::Exit();
}

void SharedCharacterStates::StateHash17::Enter() {
    CharacterAnimStateH23::Enter();
}

void SharedCharacterStates::StateHash18::Enter() {
    CharacterAnimState::Enter();
}

void SharedCharacterStates::StateHash20::Enter() {
    CharacterAnimState::Enter();
}

bool SharedCharacterStates::StateHash20::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

bool SharedCharacterStates::StateHash21::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

bool SharedCharacterStates::StateHash22::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

void SharedCharacterStates::StateHash22::ExitBegin() {
    CharacterAnimState::ExitBegin();
}

void SharedCharacterStates::StateHash22::Exit() {
    CharacterAnimState::Exit();
}

void SharedCharacterStates::TraversalMoveBase::Enter() {
    CharacterAnimState::Enter();
}

bool SharedCharacterStates::TraversalMoveBase::EnsureEntered() {
    return CharacterAnimState::EnsureEntered();
}

void SharedCharacterStates::TraversalMoveBase::Exit() {
    CharacterAnimState::Exit();
}

void SharedCharacterStates::TraversalCurrentBase::Enter() {
    TraversalMoveBase::Enter();
}

void SharedCharacterStates::TraversalCurrentBase::ExitBegin() {
    TraversalMoveBase::ExitBegin();
}

void SharedCharacterStates::StateHash37::Enter() {
    TraversalCurrentBase::Enter();
}

bool SharedCharacterStates::StateHash37::EnsureEntered() {
    return TraversalCurrentBase::EnsureEntered();
}

void SharedCharacterStates::StateHash38::Enter() {
    TraversalCurrentBase::Enter();
}

bool SharedCharacterStates::StateHash38::EnsureEntered() {
    return TraversalCurrentBase::EnsureEntered();
}

void SharedCharacterStates::StateHash38::ExitBegin() {
    TraversalCurrentBase::ExitBegin();
}

void SharedCharacterStates::StateHash38::Exit() {
    TraversalCurrentBase::Exit();
}

bool SharedCharacterStates::TraversalNextBase::EnsureEntered() {
    return TraversalMoveBase::EnsureEntered();
}

void SharedCharacterStates::TraversalNextBase::ExitBegin() {
    TraversalMoveBase::ExitBegin();
}

void SharedCharacterStates::TraversalNextBase::Exit() {
    TraversalMoveBase::Exit();
}

void SharedCharacterStates::StateHash39::Enter() {
    TraversalNextBase::Enter();
}

bool SharedCharacterStates::StateHash39::EnsureEntered() {
    return TraversalNextBase::EnsureEntered();
}

void SharedCharacterStates::StateHash40::Enter() {
    TraversalNextBase::Enter();
}

bool SharedCharacterStates::StateHash40::EnsureEntered() {
    return TraversalNextBase::EnsureEntered();
}

}  // namespace game
