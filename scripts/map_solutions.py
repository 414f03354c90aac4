#!/usr/bin/env python3
"""Writes the recorded ways through of the built-in-map levels that walk a whole cell a step.

    python3 scripts/map_solutions.py [SCENE ...]      (default: every level below)

Each level's board is read from the game itself (`stonefall run SCENE --frames 2 --json`, after
the objects have written their codes), a way is found by a breadth-first search over the cells
the level's walker may enter, and the key presses go to content/solutions/SCENE.input: one press
of three frames a step, the next once the walker is surely ready again. A level with diamonds is
done when all of them are taken; a level without is done when the walker stands in the cave's
far open border cell (or, on the box-and-stone levels, when both boxes stand against the right
wall). Run it again after a level's table or objects change, and check the result with
`./build/release/test_app --gtest_filter='*Solution*'`.
"""
import json
import math
import os
import subprocess
import sys
from collections import deque

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BINARY = os.path.join(ROOT, "build", "release", "stonefall")

EMPTY, PLAYER, SOIL, DIAMOND = 0, 3, 8, 10
DIRS = {"d": (1, 0), "a": (-1, 0), "w": (0, 1), "s": (0, -1)}

# scene: (kind, manager type, the far cell to reach or None for "every diamond")
SPRITE = {
    "level3tel": ("Level3telManager", (47, 23)),
    "level41mod": ("Level41mod", (0, 4)),
    "level2ships": ("Level2ShipsManager", (47, 32)),
    "level2csdm221": ("Level2csdm221Manager", (42, 19)),
    "level2pref": ("Level2prefManager", (44, 15)),
    "level13": ("Level13Manager", None),
    "level16": ("Level16Manager", None),
    "level17": ("Level17Manager", None),
    "level3egdlaz2": ("Level3egdlaz2Manager", (40, 12)),
    "level3pref": ("Level3prefManager", (46, 7)),
    "level3te2": ("Level3te2Manager", (0, 30)),
}
BOX_STONE = {"level3": "Level3Manager", "level4": "Level4Manager"}
PROTO = {"proto": (35, 3)}


def dump(scene):
    out = subprocess.run([BINARY, "run", scene, "--frames", "2", "--json"], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)


def fields_of(report, behaviour):
    for o in report["objects"]:
        for b in o.get("behaviours", []):
            if b["type"] == behaviour:
                return b["fields"]
    raise SystemExit(f"no {behaviour} in the scene")


def board_of(fields):
    rows = [list(map(int, r.split())) for r in fields["array2D"]]
    h, w = len(rows), len(rows[0])
    return {(x, h - 1 - y): rows[y][x] for y in range(h) for x in range(w)}


def path(board, start, goal, enterable):
    """Keys of a shortest way from start to goal over cells whose code is in `enterable`."""
    prev = {start: None}
    todo = deque([start])
    while todo:
        c = todo.popleft()
        if c == goal:
            keys = []
            while prev[c]:
                c, k = prev[c]
                keys.append(k)
            return keys[::-1]
        for k, (dx, dy) in DIRS.items():
            n = (c[0] + dx, c[1] + dy)
            if n not in prev and board.get(n, 9) in enterable:
                prev[n] = (c, k)
                todo.append(n)
    raise SystemExit(f"no way from {start} to {goal}")


def walk(board, cell, keys):
    for k in keys:
        board[cell] = EMPTY
        cell = (cell[0] + DIRS[k][0], cell[1] + DIRS[k][1])
        board[cell] = PLAYER
    return cell


def presses(keys, period, first=2):
    lines, f = [], first
    for k in keys:
        lines += [f"{f} key {k} down", f"{f + 3} key {k} up"]
        f += period
    return lines, f + period


def write(scene, headers, note, lines):
    text = "\n".join(headers + [f"# {scene}: {note}"] + lines) + "\n"
    with open(os.path.join(ROOT, "content", "solutions", scene + ".input"), "w") as f:
        f.write(text)
    print(f"{scene}: {len(lines) // 2} steps")


def sprite(scene, manager, goal):
    r = dump(scene)
    fields = fields_of(r, manager)
    board = board_of(fields)
    speed = fields["speed"]
    wait = 0.05 if manager == "Level13Manager" else 0.01
    period = math.ceil(60 / speed) + math.ceil(wait * 60) + 3
    cell = (int(fields["pospl"][0]), int(fields["pospl"][1]))
    board[cell] = PLAYER
    enterable = {EMPTY, SOIL, DIAMOND}
    keys = []
    if goal is None:
        diamonds = [c for c, v in board.items() if v == DIAMOND]
        total = len(diamonds)
        while diamonds:
            ways = sorted((len(path(board, cell, d, enterable)), d) for d in diamonds)
            step = path(board, cell, ways[0][1], enterable)
            cell = walk(board, cell, step)
            keys += step
            diamonds = [c for c, v in board.items() if v == DIAMOND]
        expect = f"# expect field LevelManager {manager} diamondsTaken {total}"
        note = "every diamond taken"
    else:
        keys = path(board, cell, goal, enterable)
        expect = f"# expect field LevelManager {manager} pospl [{goal[0]},{goal[1]},-1]"
        note = f"the way to the far end of the cave, {goal}"
    lines, end = presses(keys, period)
    write(scene, [f"# frames {end}", expect], note, lines)


def box_stone(scene, manager):
    r = dump(scene)
    fields = fields_of(r, manager)
    board = board_of(fields)
    period = math.ceil(60 / fields["speed"]) + 3
    cell = (2, 2)
    enterable = {EMPTY}
    keys = []
    # Up beside the second box, then push it along its row to the right wall.
    step = path(board, cell, (7, 10), enterable) + ["w"]
    cell = walk(board, cell, step)
    keys += step
    keys += ["d"] * 27
    cell, board[(8, 11)], board[(35, 11)] = (34, 11), EMPTY, 22
    # Back under the first box's row, beside it, and push it up to the second.
    step = path(board, cell, (5, 10), enterable) + ["w"]
    cell = walk(board, cell, step)
    keys += step + ["d"] * 28
    lines, end = presses(keys, period)
    write(scene, [f"# frames {end}", f"# expect field LevelManager {manager} posbox1 [34,11,-2]",
                  f"# expect field LevelManager {manager} posbox2 [35,11,-2]"],
          "both boxes pushed along their row against the right wall", lines)


def proto(scene, goal):
    r = dump(scene)
    board = board_of(fields_of(r, "NewBehaviourScript1"))
    period = math.ceil(60 / fields_of(r, "Actor")["speed"]) + 3
    keys = path(board, (1, 12), goal, {EMPTY})
    lines, end = presses(keys, period)
    write(scene, [f"# frames {end}", f"# expect field Actor Actor pos [{goal[0]},{goal[1]},-1]"],
          f"the way to the far corner of the cave, {goal}", lines)


def main(scenes):
    for scene in scenes or list(SPRITE) + list(BOX_STONE) + list(PROTO):
        if scene in SPRITE:
            sprite(scene, *SPRITE[scene])
        elif scene in BOX_STONE:
            box_stone(scene, BOX_STONE[scene])
        elif scene in PROTO:
            proto(scene, PROTO[scene])
        else:
            raise SystemExit(f"{scene}: not a level this script knows")


if __name__ == "__main__":
    main(sys.argv[1:])
