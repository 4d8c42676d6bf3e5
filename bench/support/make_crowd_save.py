#!/usr/bin/env python3
"""Writes bench/data/crowd60.save.txt: day 2 with every bed building at its top level and 60
residents (the four of tests/golden/autoplay-seed4.save.txt repeated, each on a resting place
of its own and spread over the yard), for desk_bench's crowded desk.
    python3 bench/support/make_crowd_save.py"""
import copy
import json
import pathlib

root = pathlib.Path(__file__).resolve().parents[2]
save = json.loads((root / "tests/golden/autoplay-seed4.save.txt").read_text())
entries = save["entries"]
base = json.loads(entries["Base"])
models = base["survivorsInBase"]
first = ["Aiden", "Blair", "Casey", "Devon", "Ellis", "Finley", "Gray", "Harper", "Indy", "Jules",
         "Kai", "Logan", "Morgan", "Noel", "Oakley"]
residents = []
for i in range(60):
    s = copy.deepcopy(models[i % len(models)])
    s["profile"]["firstName"] = first[i // len(models)]
    s["bedIndex"] = i
    s["position"] = {"x": -15.0 + (i % 10) * 1.1, "y": 0.0, "z": -1.0 + (i // 10) * 1.4}
    s["housingFlag"] = i >= 32
    s["housingNumber"] = (i // 8) if i < 32 else ((i - 32) // 16)
    residents.append(s)
base["survivorsInBase"] = residents
base["survivorsInQuarantine"] = []
entries["Base"] = json.dumps(base, separators=(",", ":"))
for name in ["BedsFirst0", "BedsFirst1", "BedsFirst2", "BedsFirst3", "BedsSecond0", "BedsSecond1"]:
    entries[name] = json.dumps({"built": True, "level": 2}, separators=(",", ":"))
entries["Day"] = json.dumps({"day": 2}, separators=(",", ":"))
out = root / "bench/data/crowd60.save.txt"
out.write_text(json.dumps(save, separators=(",", ":")) + "\n")
print(f"wrote {out.relative_to(root)}: {len(residents)} residents")
