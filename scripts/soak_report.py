"""Reads the soak run's state lines (one every 500 runs, and one at the end) and prints memory,
live objects and whether the run state stayed finite."""
import json
import math
import sys

runs = int(sys.argv[1])
done = 0
for line in sys.stdin:
    state = json.loads(line)
    process = state.get("process", {})
    data = state["data"]
    done = min(done + 500, runs)
    finite = all(math.isfinite(v) for v in data["s_playerPosition"] + [data["s_discanceInAir"]])
    print(f"runs {done:>7}  rss {process.get('rss_kb', 0) / 1024:7.1f} MB  "
          f"objects {process.get('objects', 0):>6}  components {process.get('components', 0):>6}  "
          f"level {state['stats'].get('level', 0):>6}  finite {finite}")
