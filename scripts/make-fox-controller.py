#!/usr/bin/env python3
"""Writes assets/controllers/Fox.controller.json, the fox's animator controller.

The state names come from the code's name tables (CharacterAnimBase::StateNames,
AnimalAnimController::AnimalStateNames, FoxNames::StateNames and the shared states' table) in
the order of the fox's registration table (FoxStateRegistration.cpp), so that the file holds
exactly the states the fox registers: 93 on the base layer, 5 on layer 1, 5 on layer 2. The
motion of the states the demo plays (walk, turns, jumps, landings, the leap, the climb-up, the
hang and the rest) is described below; every other state plays once and goes back to
Locomotion. The test FoxContentTests checks the file against the code's tables.
"""
import json
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "src", "game", "characters")


def names_in(path, function):
    text = open(os.path.join(SRC, path)).read()
    body = text[text.index(function):]
    body = body[body.index("{") : body.index("};")]
    return re.findall(r'"([^"]+)"', body)


BASE = names_in("animation/controller/CharacterAnimBase.cpp", "CharacterAnimBase::StateNames()")
ANIMAL = names_in("fox/AnimalAnimController.cpp", "AnimalAnimController::AnimalStateNames()")
FOX = names_in("fox/FoxAnimController.cpp", "FoxNames::StateNames()")


def shared_names():
    header = open(os.path.join(SRC, "fox", "FoxSharedStates.h")).read()
    match = re.search(r'SharedStateName\(int index\)[^"]*"([^"]*)"', header)
    if match:  # a prefix joined with the index
        return [match.group(1) + str(i) for i in range(41)]
    return names_in("girl/SharedCharacterStates.cpp", "SharedCharacterStates::StateNames()")


SHARED = shared_names()
path = os.path.join(ROOT, "assets", "controllers", "Fox.controller.json")
# States and parameters written by hand in the file (the demo's water states, say) are kept: a
# state described here takes the file's transitions toward states it does not name itself.
try:
    previous = json.load(open(path))
except (OSError, ValueError):
    previous = {"parameters": [], "layers": [{"states": []}]}
kept = {st["name"]: st for st in previous["layers"][0]["states"]}
TABLES = {"kBase": BASE, "kAnimal": ANIMAL, "kFox": FOX, "kShared": SHARED}

rows = re.findall(r"\{(\d), (k\w+), (\d+), STATE", open(os.path.join(SRC, "fox", "FoxStateRegistration.cpp")).read())
layers = [[], [], []]
for layer, table, index in rows:
    layers[int(layer)].append(TABLES[table][int(index)])
assert [len(l) for l in layers] == [93, 5, 5], [len(l) for l in layers]


def to(target, *conditions, duration=0.0, fixed=False, exit_time=None):
    t = {"to": target}
    if conditions:
        t["conditions"] = [dict(c) for c in conditions]
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = exit_time
    t["duration"] = duration
    if fixed:
        t["hasFixedDuration"] = True
    return t


def on(parameter):
    return {"parameter": parameter, "mode": "If"}


def off(parameter):
    return {"parameter": parameter, "mode": "IfNot"}


def above(parameter, value):
    return {"parameter": parameter, "mode": "Greater", "threshold": value}


FAST = dict(duration=0.05, fixed=True)
B = dict(zip(["Locomotion", "Idle", "TurnLeft", "TurnRight", "Jump", "Airborne", "Land"], BASE[:7]))
HOLD = BASE[17]
CLIMB, TURNJUMP, LEAP = FOX[0], FOX[1], FOX[2]
REST_BEGIN, REST_HOLD, REST_END, DISPATCH = ANIMAL[2], ANIMAL[3], ANIMAL[4], ANIMAL[5]
# Two sign changes: an event on the way down and one on the way up.
TWICE = [[0, 1], [0.3, 1], [0.35, -1], [0.65, -1], [0.7, 1], [1, 1]]
ONCE = [[0, 1], [0.45, 1], [0.5, -1], [1, -1]]

jump_out = [to(B["Jump"], on("Jump")), to("Airborne", on("Release"), **FAST), to("Airborne", on("Fall"), **FAST)]
special = {
    B["Locomotion"]: {
        "length": 0.8, "loop": True, "rootVelocity": [0, 0, 2.4], "speedParameter": "MoveMagnitude",
        "curves": {"Footstep": [[0, 1], [0.45, 1], [0.5, -1], [0.95, -1], [1, 1]],
                   "Foot1": TWICE, "Foot2": ONCE, "Foot3": TWICE, "Foot4": ONCE},
        "transitions": jump_out + [
            to(B["TurnLeft"], on("Turn"), off("FacingRight")), to(B["TurnRight"], on("Turn"), on("FacingRight")),
            to(BASE[8], on("SlidePermit")), to(REST_BEGIN, on("Rest"), duration=0.2, fixed=True),
            to(FOX[3], on("FoxActionA")), to(FOX[4], on("FoxActionB")), to(FOX[5], on("FoxLevelEndRequest")),
            to(FOX[6], on("FoxOneShot6")), to(FOX[10], on("FoxHoldFlag")), to(FOX[17], on("FoxOneShot17"))]},
    B["TurnLeft"]: {"length": 0.35, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    B["TurnRight"]: {"length": 0.35, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    # Short: the air state, which meets ledges, follows early in the rise.
    B["Jump"]: {"length": 0.15, "transitions": [to(HOLD, on("TriggerTarget"), **FAST), to(B["Land"], on("Land")),
                                              to("Airborne", exit_time=1, **FAST)]},
    "Airborne": {"length": 1, "loop": True, "transitions": [
        to(LEAP, on("Leap"), **FAST), to(HOLD, on("TriggerTarget"), **FAST), to(BASE[22], on("Fall"), **FAST),
        to(B["Land"], on("Land")), to(BASE[8], on("SlideState"))]},
    B["Land"]: {"length": 0.15, "transitions": jump_out[:2] + [to(B["Locomotion"], exit_time=1)]},
    BASE[8]: {"length": 0.6, "loop": True, "transitions": jump_out[1:] + [
        to(B["Locomotion"], off("SlidePermit"), duration=0.1, fixed=True)]},
    BASE[22]: {"length": 0.5, "loop": True, "transitions": [to(BASE[23], on("LandFromSlide"))]},
    BASE[23]: {"length": 0.6, "events": [{"time": 0.5, "function": "RaiseEvent", "string": "RecoverFacing"}],
               "transitions": [to("Airborne", on("Fall"), **FAST), to(B["TurnLeft"], on("Turn"), off("FacingRight")),
                               to(B["TurnRight"], on("Turn"), on("FacingRight")), to(B["Locomotion"], exit_time=1)]},
    # The leap: pulled to the wall and lifted by the code; its end (Finish) climbs up, a jump
    # pushes off.
    LEAP: {"length": 1, "loop": True, "transitions": [
        to(CLIMB, on("Finish"), **FAST), to(B["Jump"], on("Jump"), **FAST), to(B["Land"], on("Land"))]},
    # The climb-up, moved by its root motion: up and forward onto the ledge.
    CLIMB: {"length": 0.6, "rootVelocity": [0, 2.6, 2.0], "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    TURNJUMP: {"length": 1, "curves": {"FoxTurn": TWICE, "FoxResolve": ONCE},
               "transitions": [to(LEAP, on("Leap"), **FAST), to(B["Land"], on("Land")),
                               to("Airborne", exit_time=1, **FAST)]},
    # The hang on a character trigger's target: a jump pushes off, its end (Finish) climbs up.
    HOLD: {"length": 1, "loop": True, "transitions": [
        to(B["Jump"], on("Jump"), **FAST), to(CLIMB, on("Finish"), **FAST),
        to("Airborne", off("TriggerTarget"), off("TriggerHang"), **FAST)]},
    # The rest: lying down, resting until the stick or a jump, getting up.
    REST_BEGIN: {"length": 0.5, "transitions": [to(REST_HOLD, exit_time=1, **FAST)]},
    REST_HOLD: {"length": 2, "loop": True, "curves": {"AnimalCue": ONCE}, "transitions": [
        to(B["Jump"], on("Jump"), **FAST), to(REST_END, above("MoveMagnitude", 0.1), **FAST),
        to(REST_END, off("Rest"), **FAST)]},
    REST_END: {"length": 0.4, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    DISPATCH: {"length": 1, "curves": {"AnimalDispatchCue": ONCE}, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    FOX[3]: {"length": 1, "curves": {"FoxGripOn": ONCE}, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    FOX[4]: {"length": 1, "curves": {"FoxGripOff": ONCE}, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    FOX[5]: {"length": 1, "curves": {"FoxLevelEnd": ONCE}, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    FOX[8]: {"length": 1, "curves": {"FoxCue6": ONCE, "FoxCue7": ONCE, "FoxCue8": ONCE, "FoxCue9": ONCE, "FoxCue10": ONCE,
                                     "SharedCue1": ONCE, "FoxCue12": ONCE, "SharedCue2": ONCE,
                                     "ExtendedA": ONCE, "ExtendedB": ONCE, "Grab": TWICE},
             "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
    SHARED[31]: {"length": 1, "curves": {"FoxArrive": ONCE}, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]},
}




def state(name, layer):
    if layer > 0:
        return {"name": name, "loop": True}
    s = {"name": name}
    if name in special:
        s.update(special[name])
        old = kept.get(name, {}).get("transitions", [])
        mine = {t["to"] for t in s.get("transitions", [])}
        s["transitions"] = s.get("transitions", []) + [t for t in old if t["to"] not in mine]
    elif name in kept:
        s = kept[name]
    else:
        s.update({"length": 1, "transitions": [to(B["Locomotion"], exit_time=1, **FAST)]})
    return s


CURVES = ["Foot1", "Foot2", "Foot3", "Foot4", "AnimalCue", "AnimalDispatchCue", "Grab",
          "FoxTurn", "FoxResolve", "FoxGripOn", "FoxGripOff", "FoxLevelEnd", "FoxCue6", "FoxCue7", "FoxCue8",
          "FoxCue9", "FoxCue10", "SharedCue1", "FoxCue12", "FoxArrive", "SharedCue2", "ExtendedA", "ExtendedB"]
FLOATS = ["NormalizedTime", "Move", "MoveMagnitude", "InputY", "InputYAbs", "Slide", "SlideSpeed", "SlideBalance",
          "Footstep", "ContactPush", "LedgeAhead", "WindLean", "MotionVariant", "WindResist", "SpeedCurve",
          "CapsuleRadius", "CapsuleHeight", "CapsuleCenterY", "CapsuleCenterZ",
          "VerticalSpeed", "LandingHeight", "FacingDirection", "InputMagnitude", "LocomotionScale", "SmoothSpeed",
          "LeapProgress", "SurfaceFacing", "Sign", "SignSource", "StateVariant", "IdleCurve", "TraversalMove"] + CURVES
BOOLS = ["Turn", "Action", "ActionExit", "Request", "Hang", "Jump", "Release", "Fall", "Land", "LandFromSlide", "Reached", "Hanging",
         "LedgeAction", "ModeSwitch", "IdleReset", "SlidePermit", "SlideState", "Sliding", "LateJump", "StaggerFront",
         "StaggerBehind", "AltAction", "Drive", "InCurrent", "OnRope", "Climb", "AIState", "EdgePush", "SlideDone",
         "StepJump", "Rest", "TriggerTarget", "Dispatch", "Leap", "Finish", "ScriptAction", "TraversalJump", "Hold",
         "TriggerHang", "FacingLock", "PairedA", "PairedB", "PairedC", "PairedD", "FoxActionA", "FoxActionB",
         "FoxLevelEndRequest", "FoxOneShot6", "FoxHoldFlag", "FoxHoldFlagExit", "FoxOneShot17",
         # The shared character states' own.
         "StandEnter", "StandSettled", "AIDriven", "StandVariant", "HoldMoveA", "HoldMoveB", "Shared13", "SuspendA",
         "SuspendB", "Shared16", "Shared17", "Shared18", "ScreenEdge", "TraversalExitJump", "TraversalNextA",
         "TraversalNextB", "Airborne"]

parameters = [{"name": n, "type": "Float", **({"default": 1.0} if n == "SlopeAlign" else {})} for n in FLOATS]
parameters.insert(10, {"name": "SlopeAlign", "type": "Float", "default": 1.0})
parameters.insert(3, {"name": "FacingRight", "type": "Bool", "default": True})
parameters += [{"name": n, "type": "Bool"} for n in BOOLS]
# The rule action the character base reads of every character (the companion asks whether the
# other one is playing one).
parameters += [{"name": "RuleAction", "type": "Int"}]
named = {p["name"] for p in parameters}
parameters += [p for p in previous["parameters"] if p["name"] not in named]

controller = {
    "// what": ("The fox's animator, written by scripts/make-fox-controller.py from the code's name tables: "
                "every state the fox registers (93 on the base layer, 5 on the rule layer, 5 poses on layer 2), "
                "and the rule action the companion reads of it (RuleAction). "
                "It walks (root motion scaled by the move), turns on the spot, jumps, lands, slides, drops and gets up; "
                "a wall met in the air that qualifies starts the leap (Leap), which the code pulls and lifts and "
                "ends (Finish) in the climb-up, moved by its root motion; a character trigger's target "
                "(TriggerTarget) is held in the hang (LedgeHold), pushed off with a jump or climbed after its time; "
                "idle, it rests (Rest) until the stick moves. The curves of its seven four-legged and fourteen fox "
                "curve events, and of the two the extended motion adds, sit on the states that raise them."),
    "parameters": parameters,
    "layers": [
        {"name": "Base Layer", "defaultState": B["Locomotion"], "states": [state(n, 0) for n in layers[0]]},
        {"name": "Rule Layer", "defaultState": layers[1][0], "states": [state(n, 1) for n in layers[1]]},
        {"name": "Pose Layer", "weight": 0, "defaultState": layers[2][0], "states": [state(n, 2) for n in layers[2]]},
    ],
}


def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def write(path):
    """Readable by hand: one parameter and one state per line."""
    lines = ["{", '  "// what": ' + json.dumps(controller["// what"]) + ",", '  "parameters": [']
    lines += ["    " + compact(p) + ("," if i + 1 < len(parameters) else "") for i, p in enumerate(parameters)]
    lines += ["  ],", '  "layers": [']
    for li, layer in enumerate(controller["layers"]):
        head = {k: v for k, v in layer.items() if k != "states"}
        lines.append("    " + compact(head)[:-1] + ', "states": [')
        states = layer["states"]
        lines += ["      " + compact(st) + ("," if i + 1 < len(states) else "") for i, st in enumerate(states)]
        lines.append("    ]}" + ("," if li + 1 < len(controller["layers"]) else ""))
    lines += ["  ]", "}"]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


write(path)
print("wrote", path, [len(l) for l in layers])
