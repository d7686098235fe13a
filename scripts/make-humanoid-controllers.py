#!/usr/bin/env python3
"""Writes the girl variant's and the non-player humanoids' animator controllers
(assets/controllers/*.controller.json).

Each character stands in its entry state; a bool that its AI or the level logic raises takes the
animator into the state that lowers it again, and the state's end brings it back. They declare
the girl's parameters (those the character base and the humanoid code write) and their own. The
state names are the code's tables (GirlVariantAnimController.cpp, HumanoidNpcAnimController.cpp,
HumanoidPropControllers.cpp, and the shared tables they register from).
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "controllers")


def girl_parameters():
    with open(os.path.join(OUT, "Girl.controller.json")) as f:
        return [(p["name"], p["type"]) for p in json.load(f)["parameters"]]


# The capsule follows these floats in the states that take the capsule curves (0 leaves it).
CAPSULE = [("CapsuleRadius", "Float"), ("CapsuleHeight", "Float"), ("CapsuleCenterY", "Float"), ("CapsuleCenterZ", "Float")]


# The idle bool that every non-player AI signals on its controller (HumanoidNpcAIBase.h).
IDLE = [("Idle", "Bool")]


def params(base, own):
    seen, out = set(), []
    for name, kind in base + own + CAPSULE:
        if name in seen:
            continue
        seen.add(name)
        entry = {"name": name, "type": kind}
        if name == "FacingRight":
            entry["default"] = True
        out.append(entry)
    return out


def cond(parameter, mode="If", threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def go(to, *conditions, duration=0.1):
    return {"to": to, "conditions": list(conditions), "duration": duration, "hasFixedDuration": True}


def back(to):
    return {"to": to, "hasExitTime": True, "exitTime": 1, "duration": 0.1, "hasFixedDuration": True}


def layer(name, entry, states, transitions=None, curves=None, lengths=None, loops=(), walks=None):
    """states: names (the entry first or not); transitions: {state: [transition]} (others go back
    to the entry at their end); curves: {state: {float: keys}}; walks: {state: speed}, a root
    motion forward that follows the stick (MoveMagnitude)."""
    transitions, curves, lengths, walks = transitions or {}, curves or {}, lengths or {}, walks or {}
    out = []
    for s in [entry] + [s for s in states if s != entry]:
        st = {"name": s, "loop": s == entry or s in loops}
        if s in lengths:
            st["length"] = lengths[s]
        if s in walks:
            st["rootVelocity"] = [0, 0, walks[s]]
            st["speedParameter"] = "MoveMagnitude"
        if s in curves:
            st["curves"] = curves[s]
        st["transitions"] = transitions.get(s, [] if s == entry or s in loops else [back(entry)])
        out.append(st)
    return {"name": name, "defaultState": entry, "states": out}


# A curve crossing zero halfway: its curve event fires there.
HALF = [[0, 1], [0.5, 1], [0.52, -1], [1, -1]]
# Crossing twice: the first crossing starts a turn, the second ends it.
TWICE = [[0, 1], [0.2, 1], [0.22, -1], [0.7, -1], [0.72, 1], [1, 1]]

# The code's tables (see the modules named above).
BASE = ["Locomotion", "Idle", "TurnLeft", "TurnRight", "Jump", "Airborne", "Land", "SlideNpc", "Slide", "Shared09",
        "Shared10", "Shared11", "Shared12", "Shared13", "Shared14", "MoveToHang", "LedgeHang", "LedgeHold",
        "FastFollowHang", "GrabPointHang", "Shared20", "SlideToGrab", "LedgeDrop", "Recover", "PushWall", "Plain",
        "BoolReset", "FallWatch", "SurfaceSwim", "SwimStart", "SwimEnter", "Swim", "SwimJumpHeld", "AIStateReset",
        "PulseReset", "PlainState", "WaterJump", "Sink", "FloatBreathe", "WindStaggerA", "WindStaggerB", "Shared41",
        "BoolResetA", "BoolResetB", "BoolResetC", "Shared45", "MotorHold", "RuleAction1", "RuleAction2",
        "RuleAction3", "RuleAction4", "RuleAction5"]
SHARED = ["Stand", "StandLook", "StandRest", "StandWait", "StandAlt", "CommonMove05", "CommonMove06", "CommonMove07",
          "HoldOn", "HoldOnMove", "HoldOnMoveBack", "HoldLetGo", "CommonActive", "CommonBool13", "Suspended",
          "SuspendedAlt", "LookAway", "CommonRecover", "CommonReset", "CommonResetAlt", "EdgeStop", "EdgeStopAlt",
          "EdgeStopEnd", "CommonState23", "CommonState24", "CommonState25", "CommonState26", "CommonState27",
          "CommonState28", "CommonState29", "CommonState30", "CommonState31", "CommonState32", "CommonState33",
          "CommonState34", "CommonState35", "CommonState36", "TraverseToNear", "TraverseToFar", "TraverseNextNear",
          "TraverseNextFirst"]
HUM = ["ClimbGetOnA", "ClimbBackOut", "ClimbGetOnB", "Humanoid03", "ClimbGetOff", "ClimbUp", "ClimbDown", "ClimbSlide",
       "ClimbTurnAway", "ClimbJumpOff", "ClimbHold", "Humanoid11", "Humanoid12", "RopeTakeA", "RopeTakeBack",
       "RopeHandRight", "RopeHandLeft", "RopeLeave", "RopeOneHandA", "RopeOneHandB", "RopeTurnA", "RopeTurnB",
       "RopeTakeB", "RopeTurnEnd", "RopeHang", "RopeClimb", "RopeLeaveEndA", "RopeLeaveEndB", "RopeJumpOff",
       "RopeSwing", "LightOn", "LightHold", "LightThrow"]
VARIANT = ["VariantFollow", "VariantWait", "SpiritMove", "SpiritStand", "VariantAction"]
NPC_VARIANT = ["NpcGreet", "NpcTalk", "NpcTurnShort", "NpcTurnLong", "NpcWait", "NpcReact", "NpcLeave"]
NPC_EVENTS = ["NpcTurn", "NpcStepL", "NpcStepR", "NpcBreath", "NpcBlink", "NpcNod", "NpcShrug", "NpcPoint", "NpcWave",
              "NpcSigh", "NpcSettle"]
PROP = ["PropSignal", "PropTake", "PropCarry", "PropPutAway", "PropStowed", "PropActA", "PropActB", "PropPlainA",
        "PropPlainB", "PropPlainC", "PropLightA", "PropLightB", "PropPlainD"]
PAIRED = ["PairedWalkA", "PairedWalkB", "PairedReady", "PairedStart", "PairedShowA", "PairedShowB", "PairedRevealA",
          "PairedRevealB", "PairedHoldA", "PairedHoldB", "PairedAskA", "PairedAskB", "PairedUpperA", "PairedUpperB",
          "PairedFloatA", "PairedFloatB", "PairedEnd", "PairedThrow"]
# The plain non-player humanoid of the demo: its request and passive lists (scene data).
NPC_REQUESTS = ["NpcWave", "NpcPoint"]
NPC_PASSIVE = ["NpcLookAround"]


def write(name, what, parameters, layers):
    with open(os.path.join(OUT, name + ".controller.json"), "w") as f:
        json.dump({"// what": what, "parameters": parameters, "layers": layers}, f, indent=1)
        f.write("\n")


def upper_layer():
    return layer("Upper", "Plain", ["Plain", "RuleAction1", "RuleAction2", "RuleAction3"])


def variant(girl):
    own = [("VariantFollow", "Bool"), ("VariantWait", "Bool"), ("VariantLink", "Bool"), ("VariantAction", "Bool"),
           ("CompanionFollow", "Bool"), ("SpiritCarry", "Bool"), ("SpeedRatio", "Float"), ("Sway", "Float"),
           ("SpiritAhead", "Float"), ("SpiritPulse", "Float"), ("IdleCurve", "Float"), ("HandL", "Float"), ("HandR", "Float"), ("Shake", "Float"),
           ("RuleAction", "Int")]
    stand, move = BASE[30], BASE[31]
    states = [BASE[0], stand, BASE[36], move, BASE[32], SHARED[12], VARIANT[2], VARIANT[3], SHARED[4], SHARED[20],
              SHARED[21], SHARED[22], SHARED[18], VARIANT[0], VARIANT[1], SHARED[15], VARIANT[4], SHARED[35]]
    moving, still = cond("MoveMagnitude", "Greater", 0.1), cond("MoveMagnitude", "Less", 0.1)
    transitions = {
        stand: [go(VARIANT[0], cond("VariantFollow")), go(VARIANT[1], cond("VariantWait")),
                go(VARIANT[4], cond("VariantAction")), go(SHARED[35], cond("VariantLink")),
                go(VARIANT[3], cond("SpiritCarry")), go(move, moving)],
        move: [go(VARIANT[2], cond("SpiritCarry")), go(stand, still)],
        VARIANT[3]: [go(stand, cond("SpiritCarry", "IfNot")), go(VARIANT[2], moving)],
        VARIANT[2]: [go(move, cond("SpiritCarry", "IfNot")), go(VARIANT[3], still)],
        VARIANT[0]: [go(stand, cond("CompanionFollow"))] + [back(stand)],
    }
    write("GirlVariant", "The girl variant: she floats in SwimEnter and sways there while idle; her AI's and the level "
          "logic's bools take her into the states that lower them; a spirit she can carry takes her into the spirit states.",
          params(girl, own),
          [layer("Base Layer", stand, states, transitions, loops=(move, VARIANT[2], VARIANT[3])), upper_layer()])


def npc(girl):
    requests = {"NpcWave": "ResetB", "NpcPoint": "ResetB"}
    transitions = {BASE[1]: [go("NpcWave", cond("ResetB"), cond("RequestIndex", "Equals", 1)),
                             go("NpcPoint", cond("ResetB"), cond("RequestIndex", "Equals", 2)),
                             go(NPC_PASSIVE[0], cond("RequestIndex", "Equals", 3))]}
    write("HumanoidNpc", "A plain non-player humanoid: it stands in Idle; the request bool and integer take it into a "
          "request state, which lowers them.",
          params(girl, IDLE + [("ResetB", "Bool"), ("RequestIndex", "Int")]),
          [layer("Base Layer", BASE[1], [BASE[0], BASE[1]] + list(requests) + NPC_PASSIVE, transitions)])


def npc_variant(girl):
    own = IDLE + [("NpcRequestA", "Bool"), ("NpcRequestB", "Bool"), ("NpcHeadingToA", "Bool"), ("NpcWaiting", "Bool"), ("NpcWalking", "Bool"),
           ("NpcArrived", "Bool")] + [(e, "Float") for e in NPC_EVENTS]
    idle = BASE[1]
    # Its AI's side bool names the post it walks to next (A lies west of B): facing the other way,
    # it turns about first.
    about = [go(NPC_VARIANT[2], cond("NpcHeadingToA"), cond("FacingRight")),
             go(NPC_VARIANT[2], cond("NpcHeadingToA", "IfNot"), cond("FacingRight", "IfNot"))]
    transitions = {
        idle: [go(NPC_VARIANT[2], cond("NpcRequestA"), cond("NpcRequestB")), go(NPC_VARIANT[5], cond("NpcRequestB")),
               go(NPC_VARIANT[0], cond("NpcRequestA"))] + about + [go(BASE[0], cond("MoveMagnitude", "Greater", 0.1))],
        BASE[0]: about + [go(idle, cond("MoveMagnitude", "Less", 0.1))],
        NPC_VARIANT[0]: [back(NPC_VARIANT[1])],
        NPC_VARIANT[1]: [go(NPC_VARIANT[3], cond("NpcRequestA"))] + [back(idle)],
    }
    turn = {"NpcTurn": TWICE}
    write("HumanoidNpcVariant", "The non-player variant: it stands in Idle; its AI's request bools A and B take it into "
          "its own states, two of which turn it about (the NpcTurn curve starts and ends the turn).",
          params(girl, own),
          [layer("Base Layer", idle, [idle, BASE[0]] + NPC_VARIANT + [BASE[4], BASE[5], BASE[6]], transitions,
                 curves={NPC_VARIANT[2]: turn, NPC_VARIANT[3]: turn}, lengths={NPC_VARIANT[2]: 1.0, NPC_VARIANT[3]: 1.5},
                 loops=(BASE[0],), walks={BASE[0]: 1.8})])


def prop(girl):
    own = IDLE + [("AskPropSignal", "Bool"), ("AskPropSpawn", "Bool"), ("AskPropHide", "Bool"), ("AskPropStow", "Bool"),
           ("AskPropActA", "Bool"), ("AskPropActB", "Bool"), ("Direction", "Float"), ("PropSignal", "Float"),
           ("PropSpawn", "Float"), ("PropHide", "Float")]
    idle = BASE[1]
    base = [BASE[k] for k in (0, 1, 3, 2, 24, 4, 5, 6, 7, 15, 16, 17, 18, 22, 23)]
    hum = [HUM[k] for k in (0, 1, 2, 3, 4, 5, 6, 7, 13, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28)]
    transitions = {idle: [go(PROP[0], cond("AskPropSignal")), go(PROP[1], cond("AskPropSpawn")),
                          go(PROP[3], cond("AskPropHide")), go(PROP[4], cond("AskPropStow")),
                          go(PROP[5], cond("AskPropActA")), go(PROP[6], cond("AskPropActB")),
                          go(BASE[0], cond("MoveMagnitude", "Greater", 0.1))],
                   BASE[0]: [go(idle, cond("MoveMagnitude", "Less", 0.1))],
                   PROP[1]: [back(PROP[2])]}
    write("HumanoidProp", "The prop humanoid: it stands in Idle wearing its prop; AskPropSpawn takes its held prop out "
          "(at the PropSpawn curve event), AskPropHide puts it away (PropHide).",
          params(girl, own),
          [layer("Base Layer", idle, base + PROP + hum, transitions,
                 curves={PROP[0]: {"PropSignal": HALF}, PROP[1]: {"PropSpawn": HALF}, PROP[3]: {"PropHide": HALF}},
                 loops=(BASE[0],))])


def paired(girl):
    events = ["PairShow", "PairThrow", "PairStepL", "PairStepR", "PairBreath", "PairSettle"]
    bools = ["AskPairReady", "AskPairStart", "AskPairShow", "AskPairReveal", "AskPairAsk", "AskPairEnd", "AskPairUpper",
             "AskPairThrow"]
    own = IDLE + [(b, "Bool") for b in bools] + [(e, "Float") for e in events] + [("Direction", "Float"), ("LandWeight", "Float")]
    ground = BASE[0]
    base = [BASE[k] for k in (0, 3, 2, 7, 4, 5, 6, 15, 16, 17, 18, 19, 27)]
    layer0 = [p for i, p in enumerate(PAIRED) if i not in (12, 13)]
    transitions = {ground: [go(PAIRED[2], cond("AskPairReady")), go(PAIRED[3], cond("AskPairStart")),
                            go(PAIRED[4], cond("AskPairShow")), go(PAIRED[6], cond("AskPairReveal")),
                            go(PAIRED[10], cond("AskPairAsk")), go(PAIRED[16], cond("AskPairEnd")),
                            go(PAIRED[17], cond("AskPairThrow"))]}
    upper = layer("Upper", "Plain", ["Plain", PAIRED[12], PAIRED[13]], {"Plain": [go(PAIRED[12], cond("AskPairUpper"))]})
    write("HumanoidPairedProp", "The paired-prop humanoid: it stands in Locomotion; AskPairReveal shows its two objects "
          "(at the PairShow curve event) and AskPairThrow throws (PairThrow).",
          params(girl, own),
          [layer("Base Layer", ground, base + layer0 + NPC_REQUESTS, transitions,
                 curves={PAIRED[6]: {"PairShow": HALF}, PAIRED[17]: {"PairThrow": HALF}}), upper])


def main():
    girl = girl_parameters()
    variant(girl)
    npc(girl)
    npc_variant(girl)
    prop(girl)
    paired(girl)


if __name__ == "__main__":
    main()
