#!/usr/bin/env python3
"""The explorer's folders are layers: a file includes from its own folder and those below it,
never from above, so that no change to a report or a front end can reach down into the model.
Usage: explore_layers.py TOOLS_EXPLORE_DIR"""
import pathlib
import re
import sys

# Bottom first: each folder may include from itself and the folders before it.
LAYERS = ["model", "computation", "run", "reports", "exploration", "front_ends"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.MULTILINE)


def faults(root: pathlib.Path) -> list[str]:
    found = []
    folders = {path.name for path in root.iterdir() if path.is_dir()}
    if folders != set(LAYERS):
        found.append(f"the folders are {sorted(folders)}, not the layers {LAYERS}")
    for source in sorted(root.glob("*/*")):
        if source.suffix not in (".h", ".cpp") or source.parent.name not in LAYERS:
            continue
        level = LAYERS.index(source.parent.name)
        for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
            if included not in LAYERS:
                found.append(f"{source.relative_to(root)} includes from {included}/, no layer")
            elif LAYERS.index(included) > level:
                found.append(f"{source.relative_to(root)} includes from {included}/, above it")
    return found


def main() -> int:
    found = faults(pathlib.Path(sys.argv[1]))
    for fault in found:
        print(fault, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
