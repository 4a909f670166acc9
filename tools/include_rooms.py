#!/usr/bin/env python3
"""Include lines name their room: every quoted #include is the header's path
from the repository root, and each folder includes only from the folders
below it in the architecture. Usage: include_rooms.py ROOT. Prints each line
that breaks a rule and exits 1 if any does."""
import pathlib
import re
import sys

# Which rooms each room may include from, besides its own. Tests and
# benchmarks may include anything.
ALLOWED = {
    "frame": [],
    "quadrant": ["frame"],
    "gauges": ["frame", "quadrant"],
    "host": ["frame"],
    "host/platform": ["host"],
    "host/render": ["frame", "host"],
    "host/sim": ["frame", "gauges", "quadrant", "host"],
    "host/panel": ["frame", "gauges", "quadrant", "host", "host/render", "host/sim"],
    "host/scenario": ["frame", "gauges", "quadrant", "host", "host/render", "host/sim", "host/panel"],
    "host/serve": ["frame", "gauges", "quadrant", "host", "host/render", "host/sim", "host/panel", "host/scenario"],
    "host/cli": ["frame", "gauges", "quadrant", "host", "host/platform", "host/render", "host/sim", "host/panel",
                 "host/scenario", "host/serve"],
    "tools/artgen": ["frame", "gauges", "quadrant", "host/render"],
}
FREE = ("tests", "benchmarks")
SOURCES = ("*.h", "*.cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def room(path: str) -> str:
    folder = path.split("/")[:-1]
    if folder[:1] == ["gauges"]:
        return "gauges"
    return "/".join(folder[:2])


def main() -> int:
    root = pathlib.Path(sys.argv[1]).resolve()
    faults = []
    for pattern in SOURCES:
        for file in sorted(root.rglob(pattern)):
            relative = file.relative_to(root).as_posix()
            if relative.split("/")[0] == "build":
                continue
            own = room(relative)
            text = file.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                name = match.group(1)
                where = f"{relative}:{text.count(chr(10), 0, match.start()) + 1}"
                if not (root / name).is_file():
                    faults.append(f'{where}: "{name}" is not a path from the repository root')
                    continue
                if own.split("/")[0] in FREE:
                    continue
                theirs = room(name)
                if theirs != own and theirs not in ALLOWED.get(own, []):
                    faults.append(f'{where}: {own}/ may not include "{name}" ({theirs}/ is not below it)')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
