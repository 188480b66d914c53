#!/usr/bin/env python3
"""Keeps the layers of src/ in order: a file includes headers of its own
folder and of folders listed before its own in the layer list, never of one
listed after it; none includes a standalone folder, which itself includes
only the folders its line names; a folder the list does not name is refused, so that a new one
gets its place instead of slipping past.

  layer_order.py SRC_DIR LAYER_LIST

Prints one line per include that breaks the order (file, line, the header,
both folders and their ranks) and exits 1; exits 0 when there is none.
Before the real tree it checks itself on small made-up trees, one in order
and several out of it, so that it cannot pass by looking at nothing.
"""
import os
import re
import sys
import tempfile

SOURCE_ENDINGS = (".h", ".hh", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def read_layers(path):
    """Returns (rank of each ordered folder, from 1; each standalone folder with
    the set of folders it may include)."""
    ranks, standalone, pending = {}, {}, set()
    with open(path) as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].replace(":", " : ").split()
            if not words:
                continue
            if words[0] == "pending" and len(words) == 3:
                pending.add((words[1], words[2]))
            elif words[0] == "standalone" and len(words) >= 2 and words[2:3] in ([], [":"]):
                standalone[words[1].strip("/")] = {w.strip("/") for w in words[3:]}
            elif len(words) == 1:
                folder = words[0].strip("/")
                if folder in ranks:
                    raise SystemExit(f"{path}:{number}: {folder} is listed twice")
                ranks[folder] = len(ranks) + 1
            else:
                raise SystemExit(f"{path}:{number}: expected a folder, "
                                 f"'standalone FOLDER: FOLDERS IT MAY INCLUDE' or "
                                 f"'pending FILE HEADER'")
    return ranks, standalone, pending


def folder_of(relative_path):
    return os.path.dirname(relative_path).replace(os.sep, "/")


def resolve(src, including_dir, name):
    """The included file relative to src, or None when it is not one of src's
    (a system or generated header)."""
    for base in (including_dir, src):
        candidate = os.path.normpath(os.path.join(base, name))
        inside = os.path.relpath(candidate, src)
        if not inside.startswith("..") and os.path.isfile(candidate):
            return inside.replace(os.sep, "/")
    return None


def check(src, ranks, standalone, list_name):
    """Returns (problems, number of project includes looked at)."""
    problems, looked_at, unknown = [], 0, set()
    for directory, subdirectories, files in os.walk(src):
        subdirectories.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, file_name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            here = folder_of(relative)
            if here not in ranks and here not in standalone:
                unknown.add(here)
                continue
            with open(path, errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(src, directory, match.group(1))
                    if target is None:
                        continue
                    looked_at += 1
                    there = folder_of(target)
                    if there == here or there not in ranks and there not in standalone:
                        continue  # an unnamed folder is reported once, below
                    where = f"src/{relative}:{number}: includes \"{match.group(1)}\""
                    if here in standalone and there in standalone[here]:
                        continue
                    if here in standalone or there in standalone:
                        alone = here if here in standalone else there
                        problems.append(f"{where}: {here} and {there} may not include each "
                                        f"other ({alone} stands on its own in {list_name})")
                    elif ranks[there] > ranks[here]:
                        problems.append(f"{where}: {here} (rank {ranks[here]}) may not include "
                                        f"{there} (rank {ranks[there]}), which comes later in "
                                        f"{list_name}")
    for folder in sorted(unknown):
        shown = f"src/{folder}/" if folder else "src/ itself"
        problems.append(f"{shown} holds sources but is not in {list_name}: add it at the "
                        f"place its includes allow")
    return problems, looked_at


# name | files of a made-up src/ (path: text) | what the problems must say (none: in order)
SELF_TEST = [
    ("includes down the list, of the own folder, of the system and of the build",
     {"util/a.h": "", "store/b.h": "",
      "store/b.cpp": '#include "store/b.h"\n#include "b.h"\n#include "util/a.h"\n'
                     '#include <string>\n#include "ostrel_version.h"\n'},
     []),
    ("a store file that includes a ui/main header",
     {"util/a.h": "", "ui/main/c.h": "",
      "store/b.cpp": '#include "util/a.h"\n#include "ui/main/c.h"\n'},
     ['src/store/b.cpp:2: includes "ui/main/c.h"', "store (rank {store})",
      "ui/main (rank {ui/main})"]),
    ("a dialog that includes the main window that opens it",
     {"ui/main/c.h": "", "ui/setup/d.h": '#pragma once\n#include "ui/main/c.h"\n'},
     ['src/ui/setup/d.h:2: includes "ui/main/c.h"', "ui/setup (rank {ui/setup})"]),
    ("an include up the list by a relative path",
     {"ui/main/c.h": "", "store/b.cpp": '#include "../ui/main/c.h"\n'},
     ['src/store/b.cpp:1: includes "../ui/main/c.h"']),
    ("an include up the list in angle brackets",
     {"qt/q.h": "", "util/a.cpp": "  #  include <qt/q.h>\n"},
     ['src/util/a.cpp:1: includes "qt/q.h"', "util (rank {util})"]),
    ("a folder the list does not name",
     {"reports/r.cpp": '#include "util/a.h"\n', "util/a.h": ""},
     ["src/reports/ holds sources but is not in", "add it"]),
    ("the standalone folder including what its line allows",
     {"util/a.h": "", "ftp-adapter/f.cpp": '#include "util/a.h"\n'},
     []),
    ("the standalone folder including another",
     {"store/s.h": "", "ftp-adapter/f.cpp": '#include "store/s.h"\n'},
     ['src/ftp-adapter/f.cpp:1: includes "store/s.h"', "stands on its own"]),
    ("another folder including the standalone one",
     {"ftp-adapter/f.h": "", "app/main.cpp": '#include "ftp-adapter/f.h"\n'},
     ['src/app/main.cpp:1: includes "ftp-adapter/f.h"', "stands on its own"]),
]


def self_test(ranks, standalone):
    failures = []
    for name, files, expected in SELF_TEST:
        with tempfile.TemporaryDirectory() as src:
            for path, text in files.items():
                os.makedirs(os.path.join(src, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(src, path), "w") as f:
                    f.write(text)
            problems, _ = check(src, ranks, standalone, "the list")
        said = "\n".join(problems)
        wanted = [w.format(**{k: v for k, v in ranks.items()}) if "{" in w else w
                  for w in expected]
        if not expected and problems:
            failures.append(f"{name}: expected no problem, got:\n{said}")
        elif expected and (len(problems) != 1 or not all(w in said for w in wanted)):
            failures.append(f"{name}: expected one problem saying {wanted}, got:\n{said or '(none)'}")
    return failures


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: layer_order.py SRC_DIR LAYER_LIST")
    src, list_path = sys.argv[1], sys.argv[2]
    ranks, standalone, pending = read_layers(list_path)
    for folder in ("store", "ui/setup", "ui/main", "util", "ftp-adapter"):
        if folder not in ranks and folder not in standalone:
            raise SystemExit(f"{list_path} does not name {folder}, which the self-test needs")
    failures = self_test(ranks, standalone)
    if failures:
        print("the layer check itself is wrong:")
        print("\n".join(failures))
        return 1
    problems, looked_at = check(src, ranks, standalone, os.path.basename(list_path))
    if looked_at == 0:
        print(f"no include of a project header found under {src}: is it the source folder?")
        return 1
    # An include the list names as pending is still out of order, but known;
    # one that is gone must leave the list, so that the list only shrinks.
    excused = set()
    for file, header in pending:
        matching = [p for p in problems
                    if p.startswith(f"src/{file}:") and f'includes "{header}"' in p]
        if matching:
            excused.update(matching)
            print(f"pending: src/{file} still includes {header}")
        else:
            problems.append(f"{os.path.basename(list_path)}: src/{file} no longer includes "
                            f"{header} out of order: remove its 'pending' line")
    problems = [p for p in problems if p not in excused]
    for problem in problems:
        print(problem)
    print(f"{looked_at} includes of project headers looked at, {len(problems)} out of order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
