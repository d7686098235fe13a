#!/usr/bin/env python3
"""Writes the creatures' animator controllers (assets/controllers/*.controller.json).

Each creature stands in its entry state; a bool its AI raises takes the animator into the state
that lowers it again, and the state's end brings it back. The four-legged creatures and the
six-state creature declare the fox's parameters (those the character base and the four-legged
code write) and their own; the simple ones only their own.
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "controllers")
BASIC = [("NormalizedTime", "Float"), ("Move", "Float"), ("MoveMagnitude", "Float"), ("FacingRight", "Bool")]


def fox_parameters():
    with open(os.path.join(OUT, "Fox.controller.json")) as f:
        return [(p["name"], p["type"]) for p in json.load(f)["parameters"]]


# The idle bool that every non-player AI signals on its controller (HumanoidNpcAIBase.h).
IDLE = [("Idle", "Bool")]


def params(base, own):
    seen, out = set(), []
    for name, kind in base + own:
        if name in seen:
            continue
        seen.add(name)
        entry = {"name": name, "type": kind}
        if name == "FacingRight":
            entry["default"] = True
        out.append(entry)
    return out


# The half turns on the spot that a ground state asks for (the Turn bool) when the stick points the
# other way; they turn the body about themselves.
TURNS = {"TurnLeft": "IfNot", "TurnRight": "If"}


def layer(name, entry, states, requests, curves=None, lengths=None, walk=None):
    """states: names; requests: {state: bool}; curves: {state: {float: keys}}; walk: the entry's
    root motion forward, which follows the stick (MoveMagnitude), and the half turns with it."""
    curves, lengths = curves or {}, lengths or {}
    out = []
    turns = list(TURNS) if walk else []
    for s in [entry] + [s for s in states if s != entry] + turns:
        st = {"name": s, "loop": s == entry}
        if s in lengths:
            st["length"] = lengths[s]
        if s in TURNS and walk:
            st["length"] = 0.35
        if s == entry and walk:
            st["rootVelocity"] = [0, 0, walk]
            st["speedParameter"] = "MoveMagnitude"
        if s in curves:
            st["curves"] = curves[s]
        if s == entry:
            st["transitions"] = [{"to": t, "conditions": [{"parameter": b, "mode": "If"}], "duration": 0.1, "hasFixedDuration": True}
                                 for t, b in requests.items()]
            st["transitions"] += [{"to": t, "conditions": [{"parameter": "Turn", "mode": "If"}, {"parameter": "FacingRight", "mode": m}],
                                   "duration": 0} for t, m in TURNS.items() if walk]
        elif s in TURNS:
            st["transitions"] = [{"to": entry, "hasExitTime": True, "exitTime": 1, "duration": 0.05, "hasFixedDuration": True}]
        else:
            st["transitions"] = [{"to": entry, "hasExitTime": True, "exitTime": 1, "duration": 0.1, "hasFixedDuration": True}]
        out.append(st)
    return {"name": name, "defaultState": entry, "states": out}


# A curve crossing zero halfway: the curve event fires there.
HALF = [[0, 1], [0.5, 1], [0.52, -1], [1, -1]]


def write(name, what, parameters, layers):
    with open(os.path.join(OUT, name + ".controller.json"), "w") as f:
        json.dump({"// what": what, "parameters": parameters, "layers": layers}, f, indent=1)
        f.write("\n")


def main():
    fox = fox_parameters()
    creature_events = ["CreatureEvent%d" % i for i in range(1, 7)] + ["CreatureHalfTurn"]
    creature_bools = ["Wait", "PreWait", "IdleAction", "TurnReset", "VariantGate", "HalfTurnRequest", "LongWait",
                      "CreatureActionA", "CreatureActionB", "CreatureActionC", "CreatureRide", "CreatureRideEnd",
                      "CreatureAction20", "CreatureAction21", "CreatureAction22", "CreatureAction23", "CreatureAction25",
                      "CreatureAction27", "CreatureAction35", "CreatureAction37", "CreatureAction38", "CreatureAction38End"]
    write("Creature", "The animal creature: it stands in Locomotion until its AI raises a bool; the state the bool names lowers it.",
          params(fox, IDLE + [(b, "Bool") for b in creature_bools] + [(e, "Float") for e in creature_events] +
                 [("Variant", "Int"), ("IdleVariant", "Int"), ("FallVariant", "Float"), ("Reach", "Float"), ("CreatureSpeed", "Float")]),
          [layer("Base Layer", "Locomotion",
                 ["Idle", "WaitBegin", "Wait", "WaitEnd", "TurnToRight", "CreatureTurnLeft", "CreatureIdleA", "CreatureWake",
                  "Crouch", "HalfTurn", "HalfTurnBack", "CreatureAction20", "CreatureAction21", "CreatureActive", "CreaturePlain"],
                 {"WaitBegin": "PreWait", "TurnToRight": "IdleAction", "CreatureTurnLeft": "TurnReset", "CreatureIdleA": "VariantGate",
                  "CreatureWake": "LongWait", "HalfTurn": "HalfTurnRequest", "CreatureAction20": "CreatureAction20",
                  "CreatureAction21": "CreatureAction21", "CreatureActive": "CreatureAction27"},
                 {"HalfTurn": {"CreatureHalfTurn": HALF}, "HalfTurnBack": {"CreatureHalfTurn": HALF}},
                 {"HalfTurn": 1.0, "HalfTurnBack": 1.0}, walk=1.2),
           layer("Upper Layer", "CreatureActionA", ["CreatureActionB", "CreatureActionC"], {})])
    npc_bools = ["NpcAction0", "NpcRest", "NpcRestEnd", "NpcBackOff", "NpcBackOffTurn", "NpcAction3", "NpcAction4",
                 "NpcAction7", "NpcAction9", "NpcAction10"]
    write("AnimalNpc", "The animal non-player: it stands in Locomotion until its AI raises a bool; the back-off (AnimalState7) turns at NpcTurnEnd and pushes between its two NpcPush crossings.",
          params(fox, IDLE + [(b, "Bool") for b in npc_bools] + [("NpcTurnEnd", "Float"), ("NpcPush", "Float")]),
          [layer("Base Layer", "Locomotion",
                 ["Idle", "NpcGreet", "NpcRestBegin", "NpcSniff", "NpcShake", "NpcAlert", "NpcCalm", "NpcDig", "NpcScratch",
                  "NpcStretch", "AnimalState6", "AnimalState7"],
                 {"NpcGreet": "NpcAction0", "NpcRestBegin": "NpcRest", "NpcSniff": "NpcAction3", "NpcShake": "NpcAction4",
                  "NpcDig": "NpcAction7", "NpcScratch": "NpcAction9", "NpcStretch": "NpcAction10", "AnimalState7": "NpcBackOff"},
                 {"AnimalState7": {"NpcTurnEnd": HALF, "NpcPush": [[0, -1], [0.1, 1], [0.8, 1], [0.82, -1], [1, -1]]}},
                 {"AnimalState7": 1.5})])
    write("AnimalVariant", "The animal variant: Locomotion and Idle, its two poses, the shared airborne, fall and landing states.",
          params(fox, IDLE), [layer("Base Layer", "Locomotion", ["Idle", "VariantPoseA", "VariantPoseB", "Jump", "Airborne", "Land"], {})])
    write("ToggleCreature", "The turning creature: its AI raises SimpleRequestA or SimpleRequestB in turn; each action state lowers its bool.",
          params(BASIC, [("SimpleRequestA", "Bool"), ("SimpleRequestB", "Bool"), ("ToggleStart", "Bool")]),
          [layer("Base Layer", "SimpleRest", ["SimpleActionA", "Locomotion", "ToggleA", "SimpleActionB", "ToggleB", "ToggleC"],
                 {"SimpleActionA": "SimpleRequestA", "SimpleActionB": "SimpleRequestB"})])
    write("TargetCreature", "The target creature: the character-interaction AI's four requests and the states whose flags it reads.",
          params(BASIC, [("TargetRequestA", "Bool"), ("TargetRequestB", "Bool"), ("TargetRequestC", "Bool"), ("TargetRequestD", "Bool")]),
          [layer("Base Layer", "TargetRest", ["TargetAwake", "TargetShow", "TargetHide", "TargetDuck", "TargetIdleA", "TargetIdleB",
                                              "TargetRise", "TargetDucked"],
                 {"TargetAwake": "TargetRequestA", "TargetDuck": "TargetRequestB", "TargetHide": "TargetRequestC", "TargetRise": "TargetRequestD"})])
    write("SixStateCreature", "The six-state creature: its AI's requests A to D; SixWatch is the state its flag follows.",
          params(fox, IDLE + [("SixRequestA", "Bool"), ("SixRequestC", "Bool"), ("SixRequestD", "Bool"), ("SixStateEvent", "Float")]),
          [layer("Base Layer", "Locomotion", ["Idle", "SixRest", "SixWatch", "SixLunge", "SixTurnA", "SixTurnB", "SixCall"],
                 {"SixLunge": "SixRequestA", "SixTurnA": "SixRequestC", "SixCall": "SixRequestD", "SixWatch": "Request"}),
           layer("Rule Layer", "Plain", ["RuleAction1", "RuleAction2", "RuleAction3", "RuleAction4"], {})])
    write("WalkingSpirit", "The walking spirit: its walks move it by SpiritWalkSpeed; its reach floats lean it toward the fox's anchor.",
          params(BASIC, [("SpiritWalkSpeed", "Float"), ("SpiritReachAX", "Float"), ("SpiritReachAY", "Float"), ("SpiritReachBX", "Float"),
                         ("SpiritReachBY", "Float"), ("SpiritActionP", "Bool"), ("SpiritActionQ", "Bool"), ("SpiritWalkR", "Bool"),
                         ("SpiritWalkS", "Bool")]),
          [layer("Base Layer", "SpiritRest", ["SpiritBow", "SpiritWave", "Locomotion", "SpiritWalk", "SpiritTrot", "SpiritStop"],
                 {"SpiritBow": "SpiritActionP", "SpiritWave": "SpiritActionQ", "SpiritWalk": "SpiritWalkS", "SpiritTrot": "SpiritWalkR"})])


if __name__ == "__main__":
    main()
