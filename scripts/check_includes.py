#!/usr/bin/env python3
"""Keeps the layers: every include edge between folders of src/ must be in the allow list, the engine
layer and the server include nothing of the game, and the SDL, libcurl and SQLite headers stay in the
engine layer's folders.

An edge is the folder of the including file and the folder of the included header ("blocks ->
items"); src/platform/sdl is a folder of its own. The allow list holds one edge a line, `*` standing
for any folder on the left, `#` starting a comment. Exit status 1 and one line per offending include
when something is outside the list; edges of the list no longer used are mentioned so it can shrink.
"""

import argparse
import pathlib
import re
import sys

QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s+<([^>]+)>")

# Third-party headers and the only folders that may include them.
EXTERNAL_OWNERS = [
    (re.compile(r"^SDL2?/|^SDL[_.]"), {"platform/sdl"}),
    (re.compile(r"^curl/"), {"platform"}),
    # The server keeps its own database connections (SQLite and PostgreSQL) behind its storage.
    (re.compile(r"^sqlite3\.h$"), {"platform", "server"}),
]


def read_allow_list(path):
    edges = set()
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        parts = [part.strip() for part in line.split("->")]
        if len(parts) != 2 or not all(parts):
            sys.exit(f"{path}:{number}: expected 'from -> to', got {line!r}")
        edges.add((parts[0], parts[1]))
    return edges


# Folders that must stay free of the game whatever the allow list says: the engine layer, and the
# server, which links the engine layer without the game.
SEALED = ("platform", "server")


def in_tree(folder, top):
    return folder == top or folder.startswith(top + "/")


def sealed_against(edge):
    """The sealed folder the edge breaks out of, or None."""
    for top in SEALED:
        if in_tree(edge[0], top) and not (in_tree(edge[1], top) or in_tree(edge[1], "platform")):
            return top
    return None


def allowed(edge, edges):
    return edge in edges or ("*", edge[1]) in edges


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, default=here.parent / "src")
    parser.add_argument("--allow", type=pathlib.Path, default=here / "include_edges.txt")
    args = parser.parse_args()

    edges = read_allow_list(args.allow)
    used = set()
    problems = []
    for file in sorted(args.root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        relative = file.relative_to(args.root)
        folder = relative.parent.as_posix()
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            where = f"src/{relative.as_posix()}:{number}"
            if match := QUOTED.match(line):
                target = pathlib.PurePosixPath(match.group(1)).parent.as_posix()
                if target in (".", folder):
                    continue
                edge = (folder, target)
                if sealed := sealed_against(edge):
                    problems.append(f'{where}: "{match.group(1)}" is outside the engine layer; {sealed} '
                                    "includes no game header")
                elif allowed(edge, edges):
                    used.add(edge if edge in edges else ("*", target))
                else:
                    problems.append(f'{where}: "{match.group(1)}" makes the edge {folder} -> {target}, '
                                    "which is not in the allow list")
            elif match := ANGLED.match(line):
                for pattern, owners in EXTERNAL_OWNERS:
                    if pattern.search(match.group(1)) and folder not in owners:
                        problems.append(f"{where}: <{match.group(1)}> belongs to {', '.join(sorted(owners))} only")

    for problem in problems:
        print(problem)
    for edge in sorted(edges - used):
        print(f"note: the allowed edge {edge[0]} -> {edge[1]} is no longer used; it can leave {args.allow.name}")
    if problems:
        print(f"check_includes: {len(problems)} include(s) outside the layers' allow list ({args.allow})")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
