"""Reads the soak run's state lines (one every 500 runs, and one at the end), prints memory, live
objects, components and live interface effects with whether the run state stayed finite, and
fails (exit 1) when a value was not finite or when, from the first report to the last, the
resident memory or a live count grew by more than the allowed share (5 %; the live effects,
a handful that come and go with the screens, may also grow by 25)."""
import json
import math
import sys

GROWTH_LIMIT = 0.05
EFFECTS_SLACK = 25

runs = int(sys.argv[1])
done = 0
first = None
last = None
all_finite = True
lines = 0


def finite_numbers(value):
    """Every number anywhere in a JSON value is finite (the driver prints a non-finite double as
    null, so a null where the run state has a number counts as not finite too)."""
    if isinstance(value, dict):
        return all(finite_numbers(v) for v in value.values())
    if isinstance(value, list):
        return all(finite_numbers(v) for v in value)
    if isinstance(value, float):
        return math.isfinite(value)
    return value is not None


for line in sys.stdin:
    state = json.loads(line)
    lines += 1
    process = state.get("process", {})
    data = state["data"]
    rider = state.get("rider", {})
    done = min(done + 500, runs)
    finite = (finite_numbers(data) and finite_numbers(rider)
              and finite_numbers(state.get("camera", {})))
    all_finite = all_finite and finite
    figures = {k: process.get(k, 0) for k in ("rss_kb", "objects", "components", "effects")}
    if first is None:
        first = (done, figures)
    last = (done, figures)
    print(f"runs {done:>7}  rss {figures['rss_kb'] / 1024:7.1f} MB  "
          f"objects {figures['objects']:>6}  components {figures['components']:>6}  "
          f"effects {figures['effects']:>5}  level {state['stats'].get('level', 0):>6}  "
          f"finite {finite}", flush=True)

failed = False
if lines == 0:
    print("soak: no state was printed", file=sys.stderr)
    sys.exit(1)
if not all_finite:
    print("soak: a value of the run state was not finite", file=sys.stderr)
    failed = True
if last[0] > first[0]:
    for key in ("rss_kb", "objects", "components", "effects"):
        before, after = first[1][key], last[1][key]
        growth = (after - before) / before if before else (0.0 if after == 0 else math.inf)
        grows = growth > GROWTH_LIMIT
        if key == "effects":
            # A handful of effects come and go with the screens (a pop-in queues a dozen): only
            # a pile beyond that counts.
            grows = after > max(before * (1 + GROWTH_LIMIT), before + EFFECTS_SLACK)
        print(f"soak: {key} {before} at run {first[0]} -> {after} at run {last[0]}: "
              f"{growth * 100:+.1f} % {'GROWS' if grows else 'ok'}")
        failed = failed or grows
sys.exit(1 if failed else 0)
