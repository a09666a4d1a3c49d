#!/usr/bin/env python3
"""Draws the plots of a zorvane-balance result (balance.json) into a directory:

  balance-distance.png    distance per run: the median player and the spread of the seeds, and
                          the share of runs lost before any launch
  balance-progress.png    coin balance and upgrade levels over the minutes of play
  balance-milestones.png  minutes (and runs) to the first upgrade, 500 m, the parachute and the
                          booster's level

Each settings of a comparison gets its own colour on the same axes.
Usage: balance_plots.py balance.json OUT_DIR
"""
import json
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd"]
UPGRADES = [("jump", "springboard", "-"), ("rocket", "rocket", "--"),
            ("offline", "offline earnings", ":"), ("parachute", "parachute", "-.")]
MILESTONES = [("first_upgrade", "first upgrade"), ("500m", "500 m"),
              ("parachute", "parachute unlock"), ("booster_level", "booster level")]


def percentile(values, q):
    values = sorted(values)
    if not values:
        return float("nan")
    pos = (len(values) - 1) * q
    low = int(pos)
    high = min(low + 1, len(values) - 1)
    return values[low] + (values[high] - values[low]) * (pos - low)


def by_settings(doc):
    groups = {}
    for player in doc["players"]:
        groups.setdefault(player["settings"], []).append(player)
    return groups


def per_run(players, key):
    """For each run index: the values of all players that played it."""
    longest = max(len(p["runs"]) for p in players)
    return [[p["runs"][i][key] for p in players if i < len(p["runs"])] for i in range(longest)]


def lost_note(summary):
    """The share of runs lost, for the legend; real players' count only the early taps."""
    lost = summary.get("lost_runs") if summary else None
    if not lost:
        return ""
    share = f"{lost['share'] * 100:.1f} %"
    if lost.get("missed") is None:
        return f", {share} of runs lost early (0 m, estimated)"
    return f", {share} of runs lost ({lost['early']} early, {lost['missed']} missed)"


def plot_distance(doc, out):
    fig, ax = plt.subplots(figsize=(9, 5.5))
    summaries = {s["settings"]: s for s in doc.get("summary", [])}
    for colour, (name, players) in zip(COLOURS, by_settings(doc).items()):
        columns = per_run(players, "distance")
        runs = list(range(1, len(columns) + 1))
        ax.fill_between(runs, [min(c) for c in columns], [max(c) for c in columns],
                        color=colour, alpha=0.12, linewidth=0)
        ax.fill_between(runs, [percentile(c, 0.1) for c in columns],
                        [percentile(c, 0.9) for c in columns], color=colour, alpha=0.25,
                        linewidth=0)
        ax.plot(runs, [statistics.median(c) for c in columns], color=colour, linewidth=2,
                label=f"{name}: median of {len(players)} players{lost_note(summaries.get(name))}")
    ax.set_xlabel("run")
    ax.set_ylabel("distance flown (m)")
    who = "players" if doc.get("source") else "seeds"
    ax.set_title(f"Distance per run (bands: 10-90 % and min-max of the {who})")
    ax.grid(alpha=0.3)
    ax.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balance-distance.png"), dpi=110)
    plt.close(fig)


def plot_progress(doc, out):
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 8), sharex=True)
    for colour, (name, players) in zip(COLOURS, by_settings(doc).items()):
        if "balance" not in players[0]["runs"][0]:
            continue  # real players' events carry no balance or levels
        minutes = [statistics.median(c) for c in per_run(players, "minute")]
        balance = per_run(players, "balance")
        top.fill_between(minutes, [percentile(c, 0.1) for c in balance],
                         [percentile(c, 0.9) for c in balance], color=colour, alpha=0.2,
                         linewidth=0)
        top.plot(minutes, [statistics.median(c) for c in balance], color=colour, linewidth=2,
                 label=name)
        for key, label, style in UPGRADES:
            levels = [statistics.median(c) for c in per_run(players, key)]
            bottom.step(minutes, levels, where="post", color=colour, linestyle=style,
                        linewidth=1.8, label=f"{name}: {label}")
    top.set_ylabel("coin balance after the purchases")
    top.set_title("Balance and upgrade levels over the minutes of play (median player)")
    top.grid(alpha=0.3)
    top.legend(loc="upper left")
    bottom.set_xlabel("minutes of play")
    bottom.set_ylabel("upgrade level")
    bottom.grid(alpha=0.3)
    bottom.legend(loc="upper left", fontsize="small", ncol=2)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balance-progress.png"), dpi=110)
    plt.close(fig)


def thresholds(summaries, key, form):
    """A milestone's threshold under each settings, once when they agree: "2000 m / 1000 m"."""
    values = [form.format(s[key]) for s in summaries]
    return values[0] if len(set(values)) == 1 else " / ".join(values)


def plot_milestones(doc, out):
    summaries = doc["summary"]
    # A milestone the real players' events cannot tell is shown as such, not left out.
    shown = [m for m in MILESTONES
             if any(m[0] in s["milestones"] or m[0] in s.get("unavailable", [])
                    for s in summaries)]
    fig, ax = plt.subplots(figsize=(9, 5.5))
    width = 0.8 / max(len(summaries), 1)
    tallest = 1.0
    for s in summaries:
        for key, _ in shown:
            if key not in s["milestones"]:
                continue
            m = s["milestones"][key]["minutes"]["max"]
            if m is not None:
                tallest = max(tallest, m)
    for i, (colour, s) in enumerate(zip(COLOURS, summaries)):
        for j, (key, _) in enumerate(shown):
            x = j + (i - (len(summaries) - 1) / 2) * width
            if key not in s["milestones"]:
                ax.text(x, tallest * 0.02, "not in\nthe events", ha="center", va="bottom",
                        fontsize=8, color=colour)
                continue
            m = s["milestones"][key]
            if m["reached"] == 0:
                ax.bar(x, tallest * 0.04, width, color="none", edgecolor=colour, hatch="//")
                ax.text(x, tallest * 0.05, f"not in\n{s['runs']} runs", ha="center",
                        va="bottom", fontsize=8)
                continue
            median = m["minutes"]["median"]
            ax.bar(x, median, width, color=colour, label=s["settings"] if j == 0 else None,
                   yerr=[[median - m["minutes"]["min"]], [m["minutes"]["max"] - median]],
                   capsize=3)
            note = f"run {m['runs']['median']:g}"
            if m["reached"] < s["seeds"]:
                note += f"\n{m['reached']}/{s['seeds']}"
            ax.text(x, m["minutes"]["max"] + tallest * 0.01, note, ha="center", va="bottom",
                    fontsize=8)
    ax.set_xticks(range(len(shown)))
    labels = []
    for key, label in shown:
        # Each simulated settings' own threshold, in the order of the bars, when they differ
        # (real players' summaries carry none).
        simulated = [s for s in summaries if "parachute_distance" in s]
        if key == "parachute" and simulated:
            label += "\n(" + thresholds(simulated, "parachute_distance", "{:g} m") + ")"
        if key == "booster_level" and simulated:
            label += "\n(level > " + thresholds(simulated, "booster_level", "{}") + ")"
        labels.append(label)
    ax.set_xticklabels(labels)
    if doc.get("source"):
        ax.set_ylabel("minutes (median, bars: min-max)\n"
                      "real players: wall clock since the first event")
    else:
        ax.set_ylabel("minutes of play (median, bars: min-max)")
    ax.set_title("Time to each milestone")
    ax.set_xlim(-0.5, len(shown) - 0.5)
    ax.set_ylim(0, tallest * 1.2)
    ax.grid(axis="y", alpha=0.3)
    if ax.get_legend_handles_labels()[1]:
        ax.legend(loc="upper left")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balance-milestones.png"), dpi=110)
    plt.close(fig)


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            doc = json.load(f)
        if not doc.get("players"):
            raise ValueError("it holds no players")
    except (OSError, ValueError, KeyError) as e:
        print(f"cannot read the balance result {argv[1]}: {e}", file=sys.stderr)
        return 2
    os.makedirs(argv[2], exist_ok=True)
    plot_distance(doc, argv[2])
    # Real players from a collector's database carry distances and minutes only.
    if "balance" in doc["players"][0]["runs"][0]:
        plot_progress(doc, argv[2])
    plot_milestones(doc, argv[2])
    print(f"plots written to {argv[2]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
