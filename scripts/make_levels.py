#!/usr/bin/env python3
"""Write checkpoint level scenes from compact level pictures.

Each picture lives in scripts/levels/NAME.level and holds a few header lines, then the board
as 32 lines of 32 glyphs, the top row (y = 31) first:

    scene: b1                  scene name (also the star record's key)
    build: 110                 build index of the scene
    world: preang1             the world menu its pause menu and exit screen lead back to
    water: yes                 code 11 is still water, not a mine (the `mine` template is water)
    object: NAME TEMPLATE X Y [JSON fields of its first behaviour]
                               an object placed by hand from a template
    solve: r4 u2 w30 hammer d hammeroff r3/20 ...
                               a recorded way through (several lines run on): a letter u, d, l, r
                               is one tap of that key (a count repeats it; "/N" waits N frames
                               after each tap instead of 13), wN waits N frames, tM:N waits
                               until the frame number modulo M is N (a flame's cycle), fN waits
                               until frame N (a snake's round), and hammer,
                               hammeroff, hook, hookoff press the pause menu's tool buttons;
                               it is written to content/solutions/NAME.input, which must reach
                               the exit with every diamond (three stars)
    board:
    ################################
    ...

Glyphs of the level text (each writes its code, and the hub makes the object):

    #  1 wall            .  0 empty          @  3 player's start    *  2 purple diamond
    S  4 save point      o  5 stone          :  6 soil              h  7 snake (across)
    v  8 snake (up/down) x  9 box            m 11 mine or water     <  14 spike sliding left
    c 15 diamond chest   >  16 spike sliding right                  H 27 counted snake (across)
    V 28 counted snake (up/down)             k 30 key chest         B 37 bear
    L 44 key lock (its door is the cell below it)                   A 45 arena door
    a 46 arena trigger   K 62 knight (upper half; the lower half is below it)
    J 64 mirrored knight = 65 wall that blasts break                % 66 wall the hammer breaks
    ^ 69 spike trap      u 75 cart           X 91 heavy box         T 93 explosive box

Glyphs of objects placed by hand (their cell is 0 in the level text; they write their own):

    E exit   r red diamond   g green diamond   O orange diamond   b bat   D drop spawner
    F flame jet (right to left)   f flame jet (left to right)
    P pressure plate (its door two cells right)   Y bear door (opens at 0 bears alive)

Run it from the repository's root: python3 scripts/make_levels.py [NAME ...] (all by default);
with --check it writes nothing and fails when content/ differs from what the pictures make.
"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCES = ROOT / "scripts" / "levels"
SCENES = ROOT / "content" / "scenes"
TEXTS = ROOT / "content" / "text" / "levels"
SOLUTIONS = ROOT / "content" / "solutions"

STEP_GAP = 13      # frames from one tap to the next: a step glides 10 frames at 6 cells a second
SETTLE = 90        # frames run after the last tap, so the player comes to rest on the exit
BUTTONS = {"hammer": "hm1", "hammeroff": "hm2", "hook": "Crck1", "hookoff": "Crck2"}
KEYS = {"u": "w", "d": "s", "l": "a", "r": "d"}

# glyph -> (code, hub template field, template file)
CODES = {
    "#": (1, None, None), ".": (0, None, None), "@": (3, None, None),
    "*": (2, "diamPurple", "diamond"), "S": (4, "seiv", "checkpoint_objects"),
    "o": (5, "stone", "falling"), ":": (6, "grass", "soil_walls"),
    "h": (7, "zmei_7", "snakes"), "v": (8, "zmei_8", "snakes"), "x": (9, "box", "box"),
    "m": (11, "mine", "mine"), "<": (14, "shipleft", "spikes"), "c": (15, "sunduk", "chests"),
    ">": (16, "shipright", "spikes"), "H": (27, "defzmei_7", "snakes"),
    "V": (28, "defzmei_8", "snakes"), "k": (30, "sundukkey", "chests"), "B": (37, "Grizz", "bear_bat"),
    "L": (44, "doorkey", "doors"), "A": (45, "doordefobject", "doors"), "a": (46, "defobject", "doors"),
    "K": (62, "richar", "trap_knight"), "J": (64, "richar", "trap_knight"),
    "=": (65, "breakwall2", "soil_walls"), "%": (66, "breakwall", "soil_walls"),
    "^": (69, "szhip", "trap_knight"), "u": (75, "telega", "falling"), "X": (91, "box2", "falling"),
    "T": (93, "boxTnt", "explosive_box"),
}

# glyph -> (object name stem, template, template file, fields)
PLACED = {
    "E": ("Exit", "exit", "exit", None),
    "r": ("DiamRed", "diamRed", "coloured_diamonds", None),
    "g": ("DiamGreen", "diamGreen", "coloured_diamonds", None),
    "O": ("DiamOrange", "diamOrange", "coloured_diamonds", None),
    "b": ("Bat", "Bat", "bear_bat", None),
    "D": ("Drops", "dropmanager", "drops_flames", None),
    "F": ("Flame", "flame", "drops_flames", None),
    "f": ("Flame", "flame", "drops_flames", {"RighttoLeft": False}),
    "P": ("Plate", "doorswitch", "doors", None),
    "Y": ("BearDoor", "doorgrizz", "doors", None),
}

# Template files of objects that hand-placed templates make in turn.
NEEDS = {"teleports": ["falling", "box", "explosive_box"], "drops_flames": []}

# The pause menu operation and the world each world menu belongs to.
WORLD_OPS = {"preang": "MainMenu", "preang1": "MainMenu1", "preang2": "MainMenu2", "preang3": "MainMenu3"}

PAUSE_MENUS = {"preang": "pause_menu", "preang1": "pause_menu1", "preang2": "pause_menu2", "preang3": "pause_menu3"}
BASE = ["falling", "checkpoint_objects", "pause_menu", "exit", "hud"]
ALWAYS_FIELDS = ["stone", "box2", "telega", "seiv"]   # the falling things every level knows


class LevelError(Exception):
    pass


def parse(path):
    head = {"objects": []}
    board = None
    lines = path.read_text().split("\n")
    for n, line in enumerate(lines, 1):
        if board is not None:
            if line.strip() == "" and len(board) == 32:
                continue
            board.append((n, line))
            continue
        s = line.strip()
        if not s or s.startswith(";"):
            continue
        key, _, value = s.partition(":")
        key, value = key.strip(), value.strip()
        if key == "board":
            board = []
        elif key == "object":
            parts = value.split(None, 4)
            if len(parts) < 4:
                raise LevelError(f"{path}:{n}: expected object: NAME TEMPLATE X Y [FIELDS]")
            fields = json.loads(parts[4]) if len(parts) == 5 else None
            head["objects"].append((parts[0], parts[1], int(parts[2]), int(parts[3]), fields))
        elif key == "solve":
            head.setdefault("solve", []).append((n, value))
        elif key in ("scene", "build", "world", "water", "file"):
            head[key] = value
        else:
            raise LevelError(f"{path}:{n}: unknown header \"{key}\"")
    for k in ("scene", "build", "world"):
        if k not in head:
            raise LevelError(f"{path}: no \"{k}:\" header")
    if head["world"] not in WORLD_OPS:
        raise LevelError(f"{path}: unknown world \"{head['world']}\"")
    if board is None or len(board) != 32:
        raise LevelError(f"{path}: the board needs 32 lines, found {0 if board is None else len(board)}")
    grid = {}
    for row, (n, line) in enumerate(board):
        if len(line) != 32:
            raise LevelError(f"{path}:{n}: a board line needs 32 glyphs, found {len(line)}")
        y = 31 - row
        for x, ch in enumerate(line):
            if ch not in CODES and ch not in PLACED:
                raise LevelError(f"{path}:{n}:{x + 1}: unknown glyph \"{ch}\"")
            grid[(x, y)] = ch
    return head, grid


def build(head, grid):
    water = head.get("water", "no") == "yes"
    codes = [[0] * 32 for _ in range(32)]
    includes = list(BASE)
    fields = {}
    walls = []
    placed = []
    counts = {}
    starts = []
    for x in range(32):
        for y in range(32):
            ch = grid[(x, y)]
            if ch in PLACED:
                stem, template, tfile, extra = PLACED[ch]
                counts[stem] = counts.get(stem, 0) + 1
                placed.append((f"{stem}{counts[stem]}", template, x, y, extra))
                if tfile not in includes:
                    includes.append(tfile)
                continue
            code, field, tfile = CODES[ch]
            codes[x][y] = code
            if code == 1:
                walls.append([x, y])
            if code == 3:
                starts.append((x, y))
            if field:
                if field == "mine" and water:
                    fields["mine"] = "water"
                    tfile = "water"
                else:
                    fields[field] = field
                if tfile not in includes:
                    includes.append(tfile)
    # One object of a kind keeps the plain name ("Exit"); several are numbered from 1.
    placed = [(n[:-1] if counts[n[:-1]] == 1 and n.endswith("1") else n, *rest) for n, *rest in placed]
    if len(starts) != 1:
        raise LevelError(f"{head['scene']}: the board needs one player's start \"@\", found {len(starts)}")
    if not any(p[1] == "exit" for p in placed):
        raise LevelError(f"{head['scene']}: the board has no exit \"E\"")
    for name, template, x, y, extra in head["objects"]:
        placed.append((name, template, x, y, extra))
        tfile = {"TeleportLeftRight": "teleports", "TeleportRightLeft": "teleports", "water": "water",
                 **{t: f for _, t, f, _ in PLACED.values()}}.get(template)
        for t in ([tfile] if tfile else []) + NEEDS.get(tfile, []):
            if t not in includes:
                includes.append(t)
    for f in ALWAYS_FIELDS:
        fields.setdefault(f, f)
    for f in ("box", "boxTnt"):
        if "teleports" in includes:
            fields.setdefault(f, f)
    return codes, includes, fields, walls, placed, starts[0]


def scene_json(head, codes, includes, fields, walls, placed, start):
    name = head["scene"]
    hub = {"textFile": f"levels/{head.get('file', name)}", "mcamera": "Main Camera", "sw": "Sw",
           "psscrt": "PauseMenu"}
    hub.update(dict(sorted(fields.items())))
    objects = [
        {"name": "Main Camera", "position": [start[0], start[1], -12], "camera": True},
        {"name": "Sw", "behaviours": [{"type": "Sw", "fields": {"plr": "Player"}}]},
        {"name": "Player", "position": [start[0], start[1], -1], "sprite": "player", "animator": "player",
         "behaviours": [{"type": "plrScrpt", "fields": hub}]},
        {"name": "wall", "sprite": "wall", "positions": walls},
    ]
    for oname, template, x, y, extra in placed:
        z = -2 if template.startswith("diam") else -1
        o = {"name": oname, "from": template, "position": [x, y, z]}
        if extra:
            o["behaviours"] = [{"fields": extra}]
        objects.append(o)
    world_op = WORLD_OPS[head["world"]]
    objects += [
        {"name": "ExitWorldMenuButton", "parent": "ExitBlackScreen", "ui": True, "text": "World menu",
         "button": {"onClick": [{"object": "PauseMenu", "op": world_op}]}},
        {"name": "LosePanel", "ui": True, "active": False, "text": "You lost"},
        {"name": "LoseRetry", "parent": "LosePanel", "ui": True, "text": "Retry",
         "button": {"onClick": [{"object": "PauseMenu", "op": "Retry"}]}},
        {"name": "LoseRestore", "parent": "LosePanel", "ui": True, "text": "Back to save point",
         "button": {"onClick": [{"object": "PauseMenu", "op": "RetryStar"}]}},
    ]
    # The pause menu of each world differs only in the world menu its button leads back to.
    includes = [PAUSE_MENUS[head["world"]] if i == "pause_menu" else i for i in includes]
    return {"name": name, "buildIndex": int(head["build"]), "objects": objects, "include": includes}


def level_text(codes):
    return "".join(",".join(str(c) for c in column) + "\n" for column in codes)


def solution(head, path):
    """The input script of the level's recorded way through."""
    events = ["0 screen 1080 1920"]
    t = 5
    moves = []
    for n, line in head["solve"]:
        moves.append(line)
        for tok in line.split():
            if tok in BUTTONS:
                events.append(f"{t} press {BUTTONS[tok]}")
                t += 2
                continue
            if tok[0] == "w" and tok[1:].isdigit():
                t += int(tok[1:])
                continue
            if tok[0] == "f" and tok[1:].isdigit():
                # wait until frame N (a snake's round comes by at a known frame)
                t = max(t, int(tok[1:]))
                continue
            if tok[0] == "t" and tok[1:].partition(":")[0].isdigit() and tok.partition(":")[2].isdigit():
                # wait for a phase of something that cycles (a flame jet): until t mod M is N
                m, n = int(tok[1:].partition(":")[0]), int(tok.partition(":")[2])
                t += (n - t) % m
                continue
            if tok[0] not in KEYS:
                raise LevelError(f"{path}:{n}: unknown move \"{tok}\"")
            rest, _, gap = tok[1:].partition("/")
            if (rest and not rest.isdigit()) or (gap and not gap.isdigit()):
                raise LevelError(f"{path}:{n}: unknown move \"{tok}\"")
            for _ in range(int(rest) if rest else 1):
                events.append(f"{t} key {KEYS[tok[0]]} down")
                events.append(f"{t + 1} key {KEYS[tok[0]]} up")
                t += int(gap) if gap else STEP_GAP
    name = head["scene"]
    lines = [f"# frames {t + SETTLE}", f"# expect progress {name} 3",
             f"# Written by scripts/make_levels.py from scripts/levels/{path.name}; the moves:"]
    lines += [f"#   {m}" for m in moves]
    return "\n".join(lines + events) + "\n"


def outputs(path):
    """The files a level picture makes, by path, with their text."""
    head, grid = parse(path)
    codes, includes, fields, walls, placed, start = build(head, grid)
    scene = scene_json(head, codes, includes, fields, walls, placed, start)
    out = {SCENES / f"{head['scene']}.json": json.dumps(scene, indent=1) + "\n",
           TEXTS / f"{head.get('file', head['scene'])}.txt": level_text(codes)}
    if "solve" in head:
        out[SOLUTIONS / f"{head['scene']}.input"] = solution(head, path)
    return head["scene"], out


def main(argv):
    # --check writes nothing: it fails when a scene, level text or solution in content/ is not
    # what its picture makes (a picture edited without running the script, or a file edited by
    # hand that the next run would overwrite).
    check = "--check" in argv[1:]
    names = [a for a in argv[1:] if a != "--check"]
    paths = [SOURCES / f"{n}.level" for n in names] if names else sorted(SOURCES.glob("*.level"))
    stale = []
    try:
        for p in paths:
            if not p.exists():
                raise LevelError(f"{p}: no such level picture")
            name, out = outputs(p)
            for file, text in out.items():
                if check:
                    if not file.exists() or file.read_text() != text:
                        stale.append(f"{file.relative_to(ROOT)} is not what {p.relative_to(ROOT)} makes")
                else:
                    file.parent.mkdir(exist_ok=True)
                    file.write_text(text)
            if not check:
                print("wrote", name)
    except (LevelError, json.JSONDecodeError) as e:
        print(f"make_levels: {e}", file=sys.stderr)
        return 1
    for line in stale:
        print(f"make_levels: {line}; run python3 scripts/make_levels.py", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
