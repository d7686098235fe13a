#!/usr/bin/env bash
# Builds the benchmarks (Release, build/bench), runs them with repetitions and prints each
# benchmark's ratio to the baseline it is paired with (bench/README.md explains each pair).
# Usage: scripts/bench.sh [repetitions] [extra benchmark arguments...]
#        scripts/bench.sh --report RESULTS.json   (ratios of an earlier run's JSON output)
# The machine may be shared: read the median, and the minimum as the least disturbed run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ "${1:-}" == "--report" ]]; then
    out="$2"
else
    reps="${1:-5}"
    shift || true
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTANDEM_BENCH=ON >/dev/null
    nice cmake --build build/bench --target tandem_bench -j 4
    out="build/bench/results.json"
    # Interleaved repetitions, so a load change on the machine hits both sides of a pair alike.
    ./build/bench/tandem_bench --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
        --benchmark_out="$out" \
        --benchmark_out_format=json "$@" >/dev/null
fi
python3 - "$out" <<'PY'
import json, statistics, sys

runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    runs.setdefault(b["run_name"], []).append(b["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]])

# (measured, baseline, what the ratio says); a /N suffix is added for each argument both share.
PAIRS = [
    ("BM_ManagerGetByClass", "BM_ManagerGetByIndex", "manager by class / by index"),
    ("BM_FrameUpdate", "BM_PlainVirtualLoop", "frame per behaviour / plain virtual calls"),
    ("BM_GetComponent", "BM_GetComponentPlainCast", "GetComponent / dynamic_cast scan"),
    ("BM_RefAccess", "BM_RawPointerAccess", "Ref access / raw pointer"),
    ("BM_RefCopy", "BM_RawPointerCopy", "Ref copy / raw pointer copy"),
    ("BM_SendMessage", "BM_PlainNamedCall", "SendMessage / name looked up per component in plain maps"),
    ("BM_CoroutineFrame", "BM_PlainCoroutineLoop", "engine-resumed / hand-stepped coroutines (frame included)"),
    ("BM_DelegateInvokeMembers", "BM_PlainInvokeMembers", "delegate / member pointers"),
    ("BM_DelegateInvokeLambdas", "BM_PlainInvokeLambdas", "delegate / std::function"),
    ("BM_EventDispatch", "BM_PlainHandlerLoop", "event bus / plain handler loop"),
    ("BM_SceneLoad10k", "BM_SceneParseOnly10k", "scene load / a JSON tree parse (a tree the load skips)"),
    ("BM_LoadScene10k", "BM_LoadFloorSaxOnly10k", "scene load / a SAX pass over the text (like for like)"),
    ("BM_PrefabInstantiate50x1000", "BM_PrefabLoad50x1000", "instantiate / load the same objects"),
    ("BM_PrefabInstantiate50x1000", "BM_PrefabParseOnly50x1000", "instantiate / parse only"),
    ("BM_JSONObjectParse", "BM_NlohmannParse", "engine JSON / nlohmann parse"),
    ("BM_AnimatorFrame", "BM_DispatchOnlyFrame", "animator frame / dispatch only: a cost multiple"),
    ("BM_CanvasRebuildAndRaycast", "BM_PlainRectLoop", "a canvas frame / its layout arithmetic: a cost multiple"),
    ("BM_DemoLevelReload", "BM_DemoLevelParseTree", "demo level reload / a JSON tree parse of its file"),
    ("BM_EngineRaycast", "BM_BulletRaycast", "engine / Bullet raycast"),
    ("BM_EngineRaycastAfterMove", "BM_BulletRaycastAfterMove", "engine / Bullet raycast after a move"),
    ("BM_EngineCapsuleCast", "BM_BulletCapsuleCast", "engine / Bullet capsule cast"),
    ("BM_EngineToggleCollider", "BM_BulletToggleObject", "engine / Bullet toggle"),
    ("BM_EngineStepRestingBodies", "BM_BulletStepRestingBodies", "engine / Bullet resting step"),
    ("BM_TransformPosition", "BM_CachedPositionRead", "world position at depth N / a stored one"),
    ("BM_TransformPositionUncached", "BM_CachedPositionRead", "the parent chain walked / a stored one"),
    ("BM_FindObjectsOfType", "BM_CopyInstanceList", "FindObjectsOfType<T> / copying a list of them"),
    ("BM_FindObjectsOfTypeWalk", "BM_CopyInstanceList", "every object walked / copying a list of them"),
    ("BM_NavRoute3In2048Nodes", "BM_NavRoute3In3Nodes", "3-node route in 2,048 nodes / in its 3 nodes"),
    ("BM_AnimatorParameterRead", "BM_ParameterSlotRead", "animator parameter read / plain slot read"),
]

def variants(name):
    out = {}
    for key in runs:
        if key == name:
            out[""] = key
        elif key.startswith(name + "/"):
            out[key[len(name):]] = key
    return out

print(f"{'measured / baseline':58} {'median':>8} {'min':>8}  meaning")
for measured, baseline, meaning in PAIRS:
    m, b = variants(measured), variants(baseline)
    for suffix in sorted(set(m) & set(b), key=lambda s: (len(s), s)):
        mt, bt = runs[m[suffix]], runs[b[suffix]]
        med = statistics.median(mt) / statistics.median(bt)
        low = min(mt) / min(bt)
        print(f"{measured + suffix + ' / ' + baseline + suffix:58} {med:8.2f} {low:8.2f}  {meaning}")

# The demo's picture on 1, 2, 4 and 8 paint threads, against clearing and copying the same image.
picture = {k[1:].removesuffix("/real_time"): v for k, v in variants("BM_DemoPicture").items()
           if k[1:].removesuffix("/real_time").count("/") == 2}
if picture:
    print(f"\n{'demo picture':24} {'median':>8} {'min':>8}  (wall time / BM_ClearAndCopyImage of the same size)")
    for key in sorted(picture, key=lambda k: tuple(int(p) for p in k.split("/"))):
        w, h, threads = key.split("/")
        base = runs.get(f"BM_ClearAndCopyImage/{w}/{h}/real_time") or runs.get(f"BM_ClearAndCopyImage/{w}/{h}")
        if not base:
            continue
        mt = runs[picture[key]]
        print(f"{w + 'x' + h + ', ' + threads + ' threads':24} {statistics.median(mt) / statistics.median(base):8.2f} "
              f"{min(mt) / min(base):8.2f}")

# The demo copied N times: the frame and the added cost per copy, (frame(N) - frame(1)) / (N - 1),
# both relative to the 1x frame (scripts/bench-scale.sh gives the same in instructions).
scale = {int(k[1:]): v for k, v in variants("BM_DemoScaleFrame").items() if k[1:].isdigit()}
if 1 in scale:
    one = statistics.median(runs[scale[1]])
    print(f"\n{'demo copies':12} {'frame':>8} {'per copy':>9}  (medians, relative to the 1x frame of {one:.0f} ns)")
    for n in sorted(scale):
        frame = statistics.median(runs[scale[n]])
        per_copy = f"{(frame - one) / (n - 1) / one:9.2f}" if n > 1 else f"{'':9}"
        print(f"{n:10}x {frame / one:8.2f} {per_copy}")
PY
