#!/usr/bin/env python3
"""Write the world menus (content/scenes/preang*.json, precsd, preeg, prewd).

Every menu has its title, a `UIManag` (its `fen` set, so that Back reaches "PreMain"), one
button a level bound to the operation named as the level's scene, and Back.

Checkpoint levels (the four "preang" worlds) keep star records, and open in one order across
the worlds: a level's button opens once the level before it has a record (the first level of a
world once the last level of the world before has one); only "azt1" is open from the start.
Beside each button its own record's stars.

Scene-text levels (castle, desert, winter) write no record, so nothing could ever open them:
their buttons are open from the start and show no stars.

Run it again after changing the worlds below; it rewrites the menus whole.
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")

# (scene, build index, title, levels, keeps stars)
WORLDS = [
    ("preang", 3, "World 1", ["azt1", "azt2", "azt3", "azt4", "azt5", "azt6", "azt7"], True),
    ("preang1", 4, "World 2", ["b1", "b2", "b3", "b4", "b5", "b6", "b7"], True),
    ("preang2", 5, "World 3", ["c1", "c2", "c3", "c4", "c5", "c6", "c7"], True),
    ("preang3", 6, "World 4", ["d1", "d2", "d3", "d4", "d5", "d6", "d7"], True),
    ("precsd", 7, "The castle", ["csd8"], False),
    ("preeg", 8, "The desert", ["egd1", "egd2", "egd3", "egd4", "egd5", "egd6", "egd7", "egd8"], False),
    ("prewd", 9, "Winter", ["wd1", "wd2", "wd3", "wd4", "wd5", "wd6", "wd7", "wd8"], False),
]


def click(op):
    return {"onClick": [{"object": "UIManag", "op": "playclicksound"}, {"object": "UIManag", "op": op}]}


def stars_of(name, key, behaviour, fields, sprites):
    """A holder with the star component and its three hidden images."""
    holder = {"name": name + "Stars", "ui": True,
              "behaviours": [{"type": behaviour, "fields": dict(fields, urovenname=key)}]}
    images = [{"name": "%sStar%d" % (name, i), "parent": name + "Stars", "ui": True, "active": False,
               "sprite": sprite} for i, sprite in enumerate(sprites, 1)]
    return [holder] + images


def lock_of(name, previous):
    """The lock: a `ButtonKnz` reading the record of the level before; its images stay empty
    (the stars of that level stand beside that level's own button)."""
    lock = {"name": name + "Lock", "ui": True,
            "behaviours": [{"type": "ButtonKnz", "fields": {
                "knz1": name + "LockImage1", "knz2": name + "LockImage2", "knz3": name + "LockImage3",
                "buton": name, "urovenname": previous}}]}
    holder = {"name": name + "LockImages", "ui": True, "active": False}
    images = [{"name": "%sLockImage%d" % (name, i), "parent": name + "LockImages", "ui": True} for i in (1, 2, 3)]
    return [lock, holder] + images


def level_text(number, previous, previous_label):
    if previous is None:
        return "Level %d" % number
    return "Level %d (opens after %s)" % (number, previous_label)


def menu(world, build, title, levels, stars, before):
    objects = [
        {"name": "Title", "ui": True, "text": title},
        {"name": "UIManag", "sound": {"clip": "click", "length": 0.1},
         "behaviours": [{"type": "UIManag", "fields": {"aud": "click", "fen": True}}]},
    ]
    for n, level in enumerate(levels, 1):
        name = "Level%d" % n
        if stars:
            previous, label = before
        else:
            previous, label = None, None
        objects.append({"name": name, "ui": True, "text": level_text(n, previous, label), "button": click(level)})
        if stars:
            if previous is None:
                objects += stars_of(name, level, "ButtonKnzFinal",
                                    {"knz1": name + "Star1", "knz2": name + "Star2", "knz3": name + "Star3"},
                                    ["stars1", "stars2", "stars3"])
            else:
                objects += lock_of(name, previous)
                objects += stars_of(name, level, "ButtonZvevdaScript",
                                    {"zv1": name + "Star1", "zv2": name + "Star2", "zv3": name + "Star3"},
                                    ["star", "star", "star"])
            before = (level, "level %d" % n)
    objects.append({"name": "Back", "ui": True, "text": "Back", "button": click("PreMain")})
    return {"name": world, "buildIndex": build, "objects": objects}, before


def main():
    before = (None, None)
    for world, build, title, levels, stars in WORLDS:
        data, after = menu(world, build, title, levels, stars, before)
        if stars:
            # The next world's first level names this world's last one.
            before = (after[0], "%s, %s" % (title, after[1]))
        with open(os.path.join(SCENES, world + ".json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
