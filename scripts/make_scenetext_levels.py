#!/usr/bin/env python3
"""Builds the scene-text levels of the desert ("egd") and winter ("wd") worlds.

Each level is drawn below as text art, top row first, and comes with the moves that solve it.
The script writes, for every level:
  content/text/NAME.txt        the level resource (51 lines of 51 items, line = column x,
                               item = row y counted upward)
  content/scenes/NAME.json     the scene: hub, walk-in, pause menu, panels, coin counter and
                               one object per board piece of the art
  content/solutions/NAME.input the recorded solution with the headers the replay test reads

    python3 scripts/make_scenetext_levels.py            # write every level
    python3 scripts/make_scenetext_levels.py egd3 wd1   # write only these

Art legend (both worlds):
  #  rock (inner wall)        .  open cell            P  the player's start (the walk-in
  D  red diamond              o  deadly stone           figure comes from five cells left
  O  harmless stone           B  box                    of it, the entrance door closes
  M  mine                     :  cover (sand in the     behind it)
  g  laser gun firing down       desert, ice in winter) t  gun track cell of the gun in
  <  laser gun firing left    >  laser gun firing right    its row (down gun) or column
  E  laser emitter            F  frost-laser block,        (sideways guns)
  Y  relay                       head right (J: left;   h  horizontal snake (H: starts left)
  v  vertical snake              the head cell above    x  static snake
  z  freezing snake              must be open)          I  falling icicle
  C  crusher                  N  flame nozzle, its      f  flame cell (the three nearest
  K  lever (the cell left of     three flames 'f'          its nozzle, nearest first)
     it is where it is pulled)G  gate cell of the lever W  wind machine
  c  chest with a red diamond

Moves: R L U D one step each (a count before repeats it: 3R), wN waits N frames, @N waits
until frame N (timed hazards such as the flame traps run from the level's first frame). Every step
is its own short key press, given time to come to rest before the next.

The designs themselves are in scripts/scenetext_level_designs.py.
"""
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"
SIZE = 51
STEP_FRAMES = 20     # one step: 0.25 s of glide at speed 4, plus a margin to come to rest
PRESS_FRAMES = 3     # how long a key is held for one step
START_FRAME = 110    # the walk-in is over by then (five cells at speed 4 and a frame a cell)
DEBUG = False
TAIL_FRAMES = 120    # time for the last pickup and anything still falling


def panel(name, text, parent=None, active=False, button=None, behaviours=None):
    o = {"name": name, "ui": True, "text": text}
    if parent:
        o["parent"] = parent
    if not active:
        o["active"] = False
    if button:
        o["button"] = {"onClick": [{"object": "PauseMenu", "op": button}]}
    if behaviours:
        o["behaviours"] = behaviours
    return o


# Each world's own tiles: the templates of the edge, the floor and the rock, and the six
# pictures a rock tile picks from.
TILES = {
    "egd": ("scenetext_tiles_desert", "sand", ["sandRock", "sandRock", "sandBrick", "sandRock", "sandBrick", "sandRock"]),
    "wd": ("scenetext_tiles_winter", "snow", ["snowRock", "snowRock", "snowBrick", "snowRock", "snowBrick", "snowRock"]),
}


def frame_objects(player, caption_text, world):
    px, py = player
    ui = [
        {"name": "PauseMenu", "ui": True,
         "behaviours": [{"type": "PauseScript", "fields": {"pauseMenuUI": "PauseMenuUI"}}]},
        panel("PauseButton", "Pause", "PauseMenu", True, "buttonPress"),
        panel("PauseMenuUI", "Paused", "PauseMenu"),
        panel("ResumeButton", "Resume", "PauseMenuUI", True, "Resume"),
        panel("RetryButton", "Retry", "PauseMenuUI", True, "Retry"),
        panel("MenuButton", "Menu", "PauseMenuUI", True, "MainMenu"),
        panel("loseMenuUI", "You lost"),
        panel("LoseRetryButton", "Retry", "loseMenuUI", True, "Retry"),
        panel("StoneUI", "A stone fell on you"),
        panel("StoneBUI", "A mine fell on you"),
        panel("BombUI", "A mine went off"),
        panel("LazUI", "The laser burnt you"),
        panel("LazXolUI", "The frost laser froze you"),
        panel("Flameui", "Burnt"),
        panel("LedUi", "An icicle fell on you"),
        panel("LepeshkaUI", "Crushed"),
        panel("CoinCounterCaption", caption_text, active=True),
        panel("CoinCounter", "0/0", active=True,
              behaviours=[{"type": "TextCoinCounter", "fields": {"brd": "LevManager"}}]),
    ]
    head = [
        {"name": "Main Camera", "position": [9, 5, -12], "camera": True},
        {"name": "Sw", "behaviours": [{"type": "Sw"}]},
        {"name": "Player", "position": [px, py, -2], "sprite": "player", "animator": "player"},
        {"name": "LevManager", "behaviours": [{"type": "Act1LevManager", "fields": {
            "player": "Player", "sw": "Sw", "pscrpt": "PauseMenu", "mcamera": "Main Camera",
            "edgewall": TILES[world][1] + "Edge", "wall": TILES[world][1] + "Rock",
            "backgr": TILES[world][1] + "Back", "speed": 4, "wallar": TILES[world][2],
            "almove": True}}]},
        {"name": "Figure", "position": [px - 5, py, -2], "sprite": "player"},
        {"name": "Door", "position": [px - 2, py + 1, -1], "sprite": "door"},
        {"name": "WalkIn", "behaviours": [{"type": "BeginText2csd1", "fields": {
            "brd": "LevManager", "playerBeg": "Figure", "dver": "Door"}}]},
    ]
    return head + ui


SIMPLE = {
    "D": ("Diamond", "actdiamond"),
    "o": ("Stone", "stoneDlyaMin"),
    "O": ("Pebble", "stone1"),
    "B": ("Box", "actbox"),
    "M": ("Mine", "actmine"),
    "E": ("Emitter", "laserEmitter"),
    "Y": ("Relay", "relay"),
    "h": ("SnakeHor", "snakeHor"),
    "H": ("SnakeHorL", "snakeHor"),
    "v": ("SnakeVer", "snakeVer"),
    "x": ("SnakeStatic", "snakeHorStatic"),
    "z": ("SnakeFreezing", "snakeFreezing"),
    "I": ("Icicle", "icicle"),
    "C": ("Crusher", "crusher"),
    "W": ("WindMachine", "windMachine"),
    "F": ("FrostBlock", "frostBlock"),
    "J": ("FrostBlockL", "frostBlock"),
}
GUNS = {"g": ("GunDown", "gunDown", 7), "<": ("GunLeft", "gunLeft", 8),
        ">": ("GunRight", "gunRight", 6)}
COVER = {"egd": "egdgras", "wd": "icecover"}
TEXT_CODE = {"#": "9", "=": "1"}


def build(level):
    name, art = level["name"], level["art"]
    world = "egd" if name.startswith("egd") else "wd"
    h = len(art)
    w = max(len(r) for r in art)
    cells = {}
    for r, row in enumerate(art):
        for x, ch in enumerate(row.ljust(w, "#")):
            cells[(x, h - 1 - r)] = ch
    grid = [["9"] * SIZE for _ in range(SIZE)]
    for x in range(SIZE):
        for y in range(SIZE):
            if x in (0, SIZE - 1) or y in (0, SIZE - 1):
                grid[x][y] = "1"
    player = None
    for (x, y), ch in cells.items():
        if ch in TEXT_CODE:
            if not (x in (0, SIZE - 1) or y in (0, SIZE - 1)):
                grid[x][y] = TEXT_CODE[ch]
        elif ch in GUNS:
            grid[x][y] = str(GUNS[ch][2])
        else:
            grid[x][y] = "0"
        if ch == "P":
            player = (x, y)
            grid[x][y] = "3"
    assert player, name + ": no player start"
    for dx in range(1, 6):
        assert cells.get((player[0] - dx, player[1])) == ".", name + ": walk-in corridor blocked"

    objs = frame_objects(player, level.get("caption", "Red diamonds"), world)
    count = {}

    def add(base, template, x, y, z=-1, fields=None, typ=None):
        count[base] = count.get(base, 0) + 1
        oname = base + str(count[base])
        o = {"name": oname, "from": template, "position": [x, y, z]}
        if fields:
            b = {"fields": fields}
            if typ:
                b["type"] = typ
            o["behaviours"] = [b]
        objs.append(o)
        return oname

    order = sorted(cells.items(), key=lambda kv: (kv[0][0], kv[0][1]))
    guns = {}
    for (x, y), ch in order:
        if ch in SIMPLE:
            base, tpl = SIMPLE[ch]
            fields = None
            if ch == "H":
                fields = {"f": True}
            if ch == "J":
                fields = {"r": False}
            add(base, tpl, x, y, fields=fields)
        elif ch == ":":
            add("Cover", COVER[world], x, y)
        elif ch in GUNS:
            base, tpl, _ = GUNS[ch]
            guns[(x, y)] = add(base, tpl, x, y)
    # tracks: a down gun rides the 't' cells of its row, a sideways gun those of its column
    for (gx, gy), gname in guns.items():
        ch = cells[(gx, gy)]
        if ch == "g":
            row = [gx]
            for step in (1, -1):
                x = gx + step
                while cells.get((x, gy)) == "t":
                    row.append(x)
                    x += step
            if len(row) > 1:
                for x in sorted(row):
                    add("Track", "trackSideways", x, gy, -0.5, {"sml": gname})
        else:
            col = [gy]
            for step in (1, -1):
                y = gy + step
                while cells.get((gx, y)) == "t":
                    col.append(y)
                    y += step
            if len(col) > 1:
                tpl = "trackUpDown" if ch == ">" else "trackLeftGunUpDown"
                for y in sorted(col):
                    add("Track", tpl, gx, y, -0.5, {"smlp": gname})
    flames = [p for p, ch in order if ch == "f"]
    for (x, y), ch in order:
        if ch == "N":
            near = sorted(flames, key=lambda p: (abs(p[0] - x) + abs(p[1] - y), p))[:3]
            assert len(near) == 3, name + ": a nozzle needs three flames"
            fl = [add("Flame", "flame", fx, fy, 1) for fx, fy in near]
            add("Nozzle", "flameNozzle", x, y,
                fields={"bf1": fl[0], "bf2": fl[1], "bf3": fl[2]}, typ="BokFlameScript")
    for (x, y), ch in order:
        if ch == "c":   # a chest holding a red diamond, with its reward picture and star
            pic = add("ChestDiamond", "chestRedDiam", x, y, -3)
            star = add("ChestStar", "chestStar", x, y, -4)
            add("Chest", "actchest", x, y, fields={"tip": 0, "RedDiam": pic, "AnimStar": star})
    gates = []
    for (x, y), ch in order:
        if ch == "G":
            gates.append(add("Gate", "gate", x, y))
    for (x, y), ch in order:
        if ch == "K":
            fig = add("LeverFigure", "leverFigure", x - 1, y, 1)
            add("Lever", "lever", x, y, fields={"playerSw": fig, "swdw": gates}, typ="SWScript")

    diamonds = sum(1 for ch in cells.values() if ch in "Dc")
    includes = [TILES[world][0], "scenetext_diamonds", "scenetext_covers"]
    used = set(cells.values())
    if used & set("oO"):
        includes.append("scenetext_stones")
    if "B" in used:
        includes.append("scenetext_box")
    if "c" in used:
        includes.append("scenetext_chests")
    if "M" in used:
        includes.append("scenetext_mine")
    if used & set("g<>EFJYt"):
        includes.append("scenetext_lasers")
    if used & set("hHvxzICNfKGW"):
        includes.append("scenetext_hazards")
    scene = {"name": name, "buildIndex": level["index"], "include": includes, "objects": objs}
    text = "\n".join(",".join(grid[x]) for x in range(SIZE)) + "\n"
    return scene, text, diamonds


def parse_moves(moves):
    events, t = [], START_FRAME
    keys = {"R": "d", "L": "a", "U": "w", "D": "s"}
    for tok in moves.split():
        if tok[0] == "w":
            t += int(tok[1:])
            continue
        if tok[0] == "@":           # @N: wait until frame N (timed hazards)
            assert int(tok[1:]) >= t, "%s comes at frame %d already" % (tok, t)
            t = int(tok[1:])
            continue
        n = int(tok[:-1]) if len(tok) > 1 else 1
        k = keys[tok[-1]]
        for _ in range(n):
            if DEBUG:
                print("frame %d: %s" % (t, tok), file=sys.stderr)
            events.append((t, k))
            t += STEP_FRAMES
    return events, t


def solution(level, diamonds):
    events, end = parse_moves(level["moves"])
    frames = end + TAIL_FRAMES
    lines = [
        "# frames %d" % frames,
        "# expect field LevManager Act1LevManager coinAmount %d" % diamonds,
        "# expect field LevManager Act1LevManager almove true",
        "# %s: %s" % (level["name"], level["title"]),
        "# moves: %s" % level["moves"],
        "0 screen 1080 1920",
    ]
    for t, k in events:
        lines.append("%d key %s down" % (t, k))
        lines.append("%d key %s up" % (t + PRESS_FRAMES, k))
    return "\n".join(lines) + "\n"


def write(level):
    scene, text, diamonds = build(level)
    name = level["name"]
    (CONTENT / "scenes" / (name + ".json")).write_text(json.dumps(scene, indent=1) + "\n")
    (CONTENT / "text" / (name + ".txt")).write_text(text)
    (CONTENT / "solutions").mkdir(exist_ok=True)
    (CONTENT / "solutions" / (name + ".input")).write_text(solution(level, diamonds))


sys.path.insert(0, str(Path(__file__).resolve().parent))
from scenetext_level_designs import LEVELS  # noqa: E402

if __name__ == "__main__":
    DEBUG = "-v" in sys.argv
    wanted = set(sys.argv[1:]) - {"-v"}
    for lv in LEVELS:
        if not wanted or lv["name"] in wanted:
            write(lv)
