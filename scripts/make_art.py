#!/usr/bin/env python3
"""Draws the game's pictures: one SVG a sprite name, in content/art/.

Every sprite name the content uses (the "sprite" keys of the scenes and templates, and the look
table) gets a picture. A name is drawn by the first family whose key it contains, so a new
sprite of a known kind gets a picture by running this again. One palette and one line weight
keep the set of a piece; shapes are simple enough to read at 32 px.

    python3 scripts/make_art.py [CONTENT_DIR]
"""
import glob
import json
import os
import re
import sys

INK = "#1b1a24"
PAL = {
    "rock": "#6b6470", "rockhi": "#8f8796", "earth": "#8a5a32", "earthhi": "#a87446",
    "stone": "#9a98a6", "stonehi": "#c9c7d3", "wood": "#b07a3c", "woodhi": "#d39b54",
    "red": "#d8383f", "redhi": "#ff7b7b", "green": "#3fae4a", "greenhi": "#8be38f",
    "purple": "#9b4fd8", "purplehi": "#d7a3ff", "orange": "#f08a24", "orangehi": "#ffc27a",
    "gold": "#f2c230", "goldhi": "#fff1a6", "silver": "#b8c2cc", "silverhi": "#eef3f7",
    "blue": "#3a7bd5", "bluehi": "#9cc7ff", "cyan": "#34c6d8", "cyanhi": "#b6f4ff",
    "ice": "#a9e4f5", "icehi": "#e9fbff", "skin": "#f2c79b", "shirt": "#2f8fd8",
    "dark": "#2b2836", "back": "#3a3344", "backhi": "#463e52", "white": "#f4f1ea",
    "sand": "#d9b35f", "sandhi": "#f0d38a", "sanddark": "#9c7634",
    "snow": "#dfe9f2", "snowhi": "#ffffff", "snowdark": "#8fa6bd",
    "fire": "#ff6a1f", "firehi": "#ffd34d", "snake": "#4fae3a", "snakehi": "#a9e05a",
}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">'
            + body + "</svg>\n")


def stroke(w=2.5):
    return f'stroke="{INK}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def tile(fill, hi, marks=""):
    return svg(f'<rect x="0" y="0" width="64" height="64" fill="{fill}"/>'
               f'<path d="M0 0H64V6H6V64H0Z" fill="{hi}"/>' + marks)


def wall(_):
    bricks = "".join(f'<path d="M0 {y}H64" {stroke(2)}/>' for y in (21, 42))
    bricks += "".join(f'<path d="M{x} {y0}V{y1}" {stroke(2)}/>'
                      for x, y0, y1 in ((32, 0, 21), (16, 21, 42), (48, 21, 42), (32, 42, 64)))
    return tile(PAL["rock"], PAL["rockhi"], bricks)


def edge(_):
    return tile(PAL["earth"], PAL["earthhi"],
                f'<circle cx="20" cy="22" r="4" fill="{PAL["dark"]}"/><circle cx="44" cy="40" r="5" fill="{PAL["dark"]}"/>')


def back(_):
    return tile(PAL["back"], PAL["backhi"], f'<circle cx="40" cy="24" r="2" fill="{PAL["backhi"]}"/>')


def rock(_):
    return tile(PAL["dark"], PAL["rock"], f'<path d="M10 50L24 30L36 44L50 22" fill="none" {stroke(3)}/>')


def ground(world):
    """The desert's and the winter's own tiles: edge, floor, rock and brick."""
    c, h, d = PAL[world], PAL[world + "hi"], PAL[world + "dark"]

    def draw(name):
        if "Edge" in name:
            return tile(d, c, f'<circle cx="20" cy="22" r="4" fill="{h}"/><circle cx="44" cy="40" r="5" fill="{h}"/>')
        if "Back" in name:
            return tile(PAL["back"], PAL["backhi"], f'<path d="M8 50Q20 44 32 50T56 50" fill="none" stroke="{d}" stroke-width="2"/>')
        if "Brick" in name:
            bricks = "".join(f'<path d="M0 {y}H64" {stroke(2)}/>' for y in (21, 42))
            bricks += "".join(f'<path d="M{x} {y0}V{y1}" {stroke(2)}/>'
                              for x, y0, y1 in ((32, 0, 21), (16, 21, 42), (48, 21, 42), (32, 42, 64)))
            return tile(c, h, bricks)
        return tile(c, h, f'<path d="M10 50L24 30L36 44L50 22" fill="none" {stroke(3)}/>')
    return draw


def stone(_):
    return svg(f'<circle cx="32" cy="34" r="25" fill="{PAL["stone"]}" {stroke()}/>'
               f'<circle cx="23" cy="25" r="7" fill="{PAL["stonehi"]}"/>'
               f'<path d="M36 44Q44 42 48 34" fill="none" {stroke(2)}/>')


def gem(colour):
    def draw(_):
        c, h = PAL[colour], PAL[colour + "hi"]
        return svg(f'<path d="M32 6L54 26L32 58L10 26Z" fill="{c}" {stroke()}/>'
                   f'<path d="M32 6L40 26L32 58L24 26Z" fill="{h}" opacity="0.7"/>'
                   f'<path d="M10 26H54" {stroke(2)}/>')
    return draw


def box(colour):
    def draw(_):
        c, h = PAL[colour], PAL[colour + "hi"]
        return svg(f'<rect x="6" y="6" width="52" height="52" rx="3" fill="{c}" {stroke()}/>'
                   f'<path d="M6 6L58 58M58 6L6 58" {stroke(3)}/>'
                   f'<rect x="10" y="10" width="44" height="6" fill="{h}" opacity="0.6"/>')
    return draw


def tnt(_):
    return svg(f'<rect x="6" y="10" width="52" height="48" rx="3" fill="{PAL["red"]}" {stroke()}/>'
               f'<path d="M6 26H58M6 42H58" {stroke(3)}/>'
               f'<circle cx="32" cy="34" r="7" fill="{PAL["white"]}" {stroke(2)}/>'
               f'<path d="M32 10Q34 4 40 4" fill="none" {stroke(2)}/>')


def person(colour, facing=1):
    def draw(_):
        f = facing
        return svg(f'<circle cx="32" cy="16" r="10" fill="{PAL["skin"]}" {stroke()}/>'
                   f'<circle cx="{32 + 4 * f}" cy="14" r="2" fill="{INK}"/>'
                   f'<path d="M20 30H44L42 46H22Z" fill="{PAL[colour]}" {stroke()}/>'
                   f'<path d="M24 46L20 60M40 46L44 60" {stroke(4)}/>'
                   f'<path d="M20 32L12 42M44 32L52 42" {stroke(4)}/>')
    return draw


def walker(direction):
    def draw(name):
        arrow = {"Right": "M44 36l8 0M48 32l4 4l-4 4", "Left": "M20 36l-8 0M16 32l-4 4l4 4",
                 "Up": "M32 8l0-6M28 6l4-4l4 4", "Down": "M32 62l0-4"}.get(direction, "")
        return person("shirt", -1 if direction == "Left" else 1)(name)[:-7] + f'<path d="{arrow}" fill="none" {stroke(2)}/></svg>\n'
    return draw


def snake(colour):
    def draw(name):
        dead = name.startswith("def")
        body = PAL["rock"] if dead else PAL[colour]
        hi = PAL["rockhi"] if dead else PAL[colour + "hi"]
        eye = "" if dead else f'<circle cx="50" cy="22" r="3" fill="{PAL["white"]}" {stroke(1.5)}/>'
        return svg(f'<path d="M6 44Q16 30 26 44T46 44Q52 40 52 28" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                   f'<path d="M6 44Q16 30 26 44T46 44Q52 40 52 28" fill="none" stroke="{body}" stroke-width="9" stroke-linecap="round"/>'
                   f'<path d="M8 42Q16 33 24 42" fill="none" stroke="{hi}" stroke-width="2"/>' + eye)
    return draw


def bear(_):
    return svg(f'<circle cx="18" cy="16" r="7" fill="{PAL["earth"]}" {stroke()}/>'
               f'<circle cx="46" cy="16" r="7" fill="{PAL["earth"]}" {stroke()}/>'
               f'<ellipse cx="32" cy="36" rx="22" ry="22" fill="{PAL["earth"]}" {stroke()}/>'
               f'<ellipse cx="32" cy="44" rx="9" ry="7" fill="{PAL["earthhi"]}"/>'
               f'<circle cx="24" cy="32" r="3" fill="{INK}"/><circle cx="40" cy="32" r="3" fill="{INK}"/>')


def bat(_):
    return svg(f'<path d="M32 24L50 12L60 30L48 28L44 38L32 30L20 38L16 28L4 30L14 12Z" fill="{PAL["dark"]}" {stroke()}/>'
               f'<circle cx="28" cy="26" r="2" fill="{PAL["red"]}"/><circle cx="36" cy="26" r="2" fill="{PAL["red"]}"/>')


def soil(_):
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="{PAL["earthhi"]}"/>'
                   for x, y in ((14, 16), (40, 12), (28, 34), (50, 44), (12, 50)))
    return tile(PAL["earth"], PAL["earthhi"], dots)


def grass(_):
    blades = "".join(f'<path d="M{x} 64L{x + 4} 36" {stroke(3)} stroke="{PAL["green"]}"/>' for x in range(4, 64, 10))
    return tile(PAL["earth"], PAL["earthhi"], f'<rect x="0" y="40" width="64" height="24" fill="{PAL["green"]}"/>' + blades)


def breakwall(colour):
    def draw(_):
        cracks = f'<path d="M32 0L26 20L38 30L28 46L34 64M26 20L10 26M38 30L56 36" fill="none" {stroke(2.5)}/>'
        return tile(PAL[colour], PAL[colour + "hi"] if colour + "hi" in PAL else PAL["rockhi"], cracks)
    return draw


def chest(colour):
    def draw(name):
        opened = "open" in name
        lid = (f'<path d="M8 26L12 8H52L56 26Z" fill="{PAL["wood"]}" {stroke()}/>' if opened else
               f'<path d="M8 30Q8 14 32 14Q56 14 56 30Z" fill="{PAL["wood"]}" {stroke()}/>')
        return svg(lid + f'<rect x="8" y="30" width="48" height="26" fill="{PAL["wood"]}" {stroke()}/>'
                   f'<rect x="28" y="30" width="8" height="10" fill="{PAL[colour]}" {stroke(2)}/>'
                   f'<path d="M8 36H56" {stroke(2)}/>')
    return draw


def door(colour):
    def draw(_):
        return svg(f'<rect x="10" y="4" width="44" height="58" rx="4" fill="{PAL["wood"]}" {stroke()}/>'
                   f'<path d="M24 4V62M40 4V62" {stroke(2)}/>'
                   f'<circle cx="46" cy="34" r="4" fill="{PAL[colour]}" {stroke(2)}/>')
    return draw


def key(colour):
    def draw(_):
        return svg(f'<circle cx="20" cy="32" r="11" fill="{PAL[colour]}" {stroke()}/>'
                   f'<circle cx="20" cy="32" r="4" fill="{PAL["back"]}"/>'
                   f'<path d="M31 32H58V42M48 32V40" fill="none" {stroke(5)}/>'
                   f'<path d="M31 32H58V42M48 32V40" fill="none" stroke="{PAL[colour]}" stroke-width="2.5"/>')
    return draw


def mine(_):
    spikes = "".join(f'<path d="M32 32L{32 + 26 * dx} {32 + 26 * dy}" {stroke(4)}/>'
                     for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (.7, .7), (-.7, .7), (.7, -.7), (-.7, -.7)))
    return svg(spikes + f'<circle cx="32" cy="32" r="17" fill="{PAL["dark"]}" {stroke()}/>'
               f'<circle cx="26" cy="26" r="4" fill="{PAL["red"]}"/>')


def cart(_):
    return svg(f'<path d="M6 18H58L52 44H12Z" fill="{PAL["wood"]}" {stroke()}/>'
               f'<circle cx="20" cy="50" r="8" fill="{PAL["dark"]}" {stroke()}/>'
               f'<circle cx="44" cy="50" r="8" fill="{PAL["dark"]}" {stroke()}/>')


def save(_):
    return svg(f'<path d="M18 60V6" {stroke(4)}/>'
               f'<path d="M18 8L54 16L18 28Z" fill="{PAL["green"]}" {stroke()}/>')


def exit_(_):
    return svg(f'<rect x="10" y="4" width="44" height="58" rx="20" fill="{PAL["cyan"]}" {stroke()}/>'
               f'<rect x="18" y="12" width="28" height="50" rx="14" fill="{PAL["cyanhi"]}"/>')


def star(count):
    def one(cx, cy, r):
        pts = []
        import math
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = r if i % 2 == 0 else r * 0.45
            pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
        return f'<polygon points="{" ".join(pts)}" fill="{PAL["gold"]}" {stroke(2)}/>'

    def draw(_):
        if count == 1:
            return svg(one(32, 34, 26))
        spots = {2: ((18, 34), (46, 34)), 3: ((12, 38), (32, 26), (52, 38))}[count]
        return svg("".join(one(x, y, 12) for x, y in spots))
    return draw


def drop(_):
    return svg(f'<path d="M32 6Q50 34 50 42A18 18 0 0 1 14 42Q14 34 32 6Z" fill="{PAL["cyan"]}" {stroke()}/>'
               f'<ellipse cx="26" cy="40" rx="4" ry="7" fill="{PAL["cyanhi"]}"/>')


def dropper(_):
    return svg(f'<rect x="4" y="4" width="56" height="20" fill="{PAL["rock"]}" {stroke()}/>'
               f'<path d="M28 24V34H36V24" fill="{PAL["cyan"]}" {stroke(2)}/>')


def flame(_):
    return svg(f'<path d="M32 4Q52 28 48 44A16 16 0 0 1 16 44Q12 28 32 4Z" fill="{PAL["fire"]}" {stroke()}/>'
               f'<path d="M32 24Q42 38 40 46A8 8 0 0 1 24 46Q22 38 32 24Z" fill="{PAL["firehi"]}"/>')


def water(_):
    return svg(f'<rect x="0" y="16" width="64" height="48" fill="{PAL["blue"]}" opacity="0.85"/>'
               f'<path d="M0 18Q8 10 16 18T32 18T48 18T64 18" fill="none" stroke="{PAL["bluehi"]}" stroke-width="4"/>')


def teleport(_):
    return svg(f'<ellipse cx="32" cy="32" rx="24" ry="28" fill="{PAL["purple"]}" {stroke()}/>'
               f'<ellipse cx="32" cy="32" rx="14" ry="18" fill="{PAL["purplehi"]}"/>'
               f'<ellipse cx="32" cy="32" rx="6" ry="8" fill="{PAL["white"]}"/>')


def beam(kind):
    def draw(name):
        colour = PAL["cyanhi"] if "frost" in name.lower() else PAL["red"]
        core = PAL["white"]
        parts = []
        if kind in ("down", "cross"):
            parts.append(f'<rect x="26" y="0" width="12" height="64" fill="{colour}"/><rect x="30" y="0" width="4" height="64" fill="{core}"/>')
        if kind in ("side", "cross"):
            parts.append(f'<rect x="0" y="26" width="64" height="12" fill="{colour}"/><rect x="0" y="30" width="64" height="4" fill="{core}"/>')
        return svg("".join(parts))
    return draw


def gun(direction):
    def draw(_):
        barrel = {"Down": "M26 38H38V62H26Z", "Left": "M2 26H26V38H2Z", "Right": "M38 26H62V38H38Z"}[direction]
        return svg(f'<rect x="12" y="12" width="40" height="40" rx="8" fill="{PAL["dark"]}" {stroke()}/>'
                   f'<path d="{barrel}" fill="{PAL["rock"]}" {stroke()}/>'
                   f'<circle cx="32" cy="32" r="7" fill="{PAL["red"]}"/>')
    return draw


def emitter(_):
    return svg(f'<rect x="8" y="8" width="48" height="48" rx="6" fill="{PAL["silver"]}" {stroke()}/>'
               f'<circle cx="32" cy="32" r="12" fill="{PAL["red"]}" {stroke()}/><circle cx="32" cy="32" r="5" fill="{PAL["redhi"]}"/>')


def frost_block(_):
    return svg(f'<rect x="8" y="8" width="48" height="48" rx="6" fill="{PAL["ice"]}" {stroke()}/>'
               f'<path d="M32 16V48M18 24L46 40M18 40L46 24" {stroke(3)}/>')


def relay(lit):
    def draw(_):
        glow = PAL["cyanhi"] if lit else PAL["dark"]
        return svg(f'<path d="M32 6L58 32L32 58L6 32Z" fill="{PAL["silver"]}" {stroke()}/>'
                   f'<circle cx="32" cy="32" r="10" fill="{glow}" {stroke(2)}/>')
    return draw


def track(_):
    return svg(f'<rect x="0" y="24" width="64" height="16" fill="{PAL["rock"]}" {stroke(2)}/>'
               + "".join(f'<path d="M{x} 24V40" {stroke(2)}/>' for x in (16, 32, 48)))


def ice(_):
    return tile(PAL["ice"], PAL["icehi"], f'<path d="M14 18L24 28M36 40L50 50M40 14L46 20" {stroke(2)}/>')


def web(_):
    rays = "".join(f'<path d="M32 32L{x} {y}" stroke="{PAL["white"]}" stroke-width="2"/>'
                   for x, y in ((0, 0), (64, 0), (0, 64), (64, 64), (32, 0), (32, 64), (0, 32), (64, 32)))
    rings = "".join(f'<rect x="{32 - r}" y="{32 - r}" width="{2 * r}" height="{2 * r}" fill="none" '
                    f'stroke="{PAL["white"]}" stroke-width="1.5" transform="rotate(45 32 32)"/>' for r in (8, 16, 24))
    return svg(rays + rings)


def lever(pulled):
    def draw(_):
        tip = "M32 44L50 14" if pulled else "M32 44L14 14"
        ball = (50, 14) if pulled else (14, 14)
        return svg(f'<rect x="14" y="44" width="36" height="14" rx="3" fill="{PAL["rock"]}" {stroke()}/>'
                   f'<path d="{tip}" {stroke(5)}/>'
                   f'<circle cx="{ball[0]}" cy="{ball[1]}" r="7" fill="{PAL["red"]}" {stroke()}/>')
    return draw


def gate(state):
    def draw(_):
        if state == "open":
            return svg(f'<rect x="4" y="2" width="56" height="10" fill="{PAL["silver"]}" {stroke()}/>')
        bars = "".join(f'<path d="M{x} 2V62" {stroke(5)}/><path d="M{x} 2V62" stroke="{PAL["silver"]}" stroke-width="2"/>'
                       for x in (12, 26, 40, 54))
        extra = f'<rect x="0" y="28" width="64" height="8" fill="{PAL["gold"]}" opacity="0.6"/>' if state == "moving" else ""
        return svg(bars + extra)
    return draw


def ship(facing):
    def draw(_):
        f = facing
        hull = "M4 36H60L50 52H14Z"
        sail = "M32 8V34H" + ("52" if f > 0 else "12") + "Z"
        return svg(f'<path d="{hull}" fill="{PAL["wood"]}" {stroke()}/><path d="{sail}" fill="{PAL["white"]}" {stroke()}/>')
    return draw


def knight(_):
    return svg(f'<path d="M18 20Q18 4 32 4Q46 4 46 20V30H18Z" fill="{PAL["silver"]}" {stroke()}/>'
               f'<path d="M22 16H42" {stroke(3)}/><rect x="16" y="30" width="32" height="30" fill="{PAL["silver"]}" {stroke()}/>'
               f'<path d="M52 6V60" {stroke(4)}/>')


def crusher(_):
    return svg(f'<rect x="4" y="4" width="56" height="36" fill="{PAL["rock"]}" {stroke()}/>'
               + "".join(f'<path d="M{x} 40L{x + 7} 58L{x + 14} 40" fill="{PAL["silver"]}" {stroke(2)}/>' for x in (4, 18, 32, 46)))


def icicle(_):
    return svg(f'<path d="M14 4H50L32 60Z" fill="{PAL["ice"]}" {stroke()}/><path d="M22 4L32 40L38 4" fill="{PAL["icehi"]}"/>')


def wind(_):
    return svg("".join(f'<path d="M{x} 60Q{x - 8} 32 {x} 4" fill="none" stroke="{PAL["cyanhi"]}" stroke-width="3" opacity="0.8"/>'
                       for x in (18, 32, 46)))


def fan(_):
    return svg(f'<rect x="6" y="34" width="52" height="26" rx="4" fill="{PAL["silver"]}" {stroke()}/>'
               f'<ellipse cx="32" cy="34" rx="22" ry="6" fill="{PAL["dark"]}" {stroke(2)}/>'
               + "".join(f'<path d="M{x} 24Q{x - 4} 14 {x} 4" fill="none" stroke="{PAL["cyanhi"]}" stroke-width="3"/>' for x in (22, 32, 42)))


def spike(_):
    return svg("".join(f'<path d="M{x} 60L{x + 8} 12L{x + 16} 60Z" fill="{PAL["silver"]}" {stroke()}/>' for x in (0, 16, 32, 48)))


def nozzle(_):
    return svg(f'<rect x="8" y="36" width="48" height="24" rx="3" fill="{PAL["rock"]}" {stroke()}/>'
               f'<path d="M22 36L26 20H38L42 36Z" fill="{PAL["silver"]}" {stroke()}/>'
               f'<circle cx="32" cy="16" r="4" fill="{PAL["fire"]}"/>')


def object_(_):
    return svg(f'<circle cx="32" cy="32" r="20" fill="{PAL["rock"]}" {stroke()}/><path d="M20 32H44" {stroke(3)}/>')


def figure(_):
    return person("gold")(_)


# The first family whose key the name contains draws it. Order matters: specific keys first.
FAMILIES = [
    ("mapwalkerLeft", walker("Left")), ("mapwalkerRight", walker("Right")),
    ("mapwalkerUp", walker("Up")), ("mapwalkerDown", walker("Down")),
    ("walker", person("shirt")), ("player", person("shirt")), ("richar", knight),
    ("sandEdge", ground("sand")), ("sandBack", ground("sand")), ("sandRock", ground("sand")),
    ("sandBrick", ground("sand")), ("snowEdge", ground("snow")), ("snowBack", ground("snow")),
    ("snowRock", ground("snow")), ("snowBrick", ground("snow")),
    ("caveEdge", edge), ("caveBack", back), ("caveRock", rock), ("wall", wall),
    ("breakwall2", breakwall("red")), ("breakwall", breakwall("earth")),
    ("boxTnt", tnt), ("box2", box("stone")), ("box", box("wood")),
    ("diamRed", gem("red")), ("diamGreen", gem("green")), ("diamOrange", gem("orange")),
    ("diamPurple", gem("purple")), ("diam", gem("purple")), ("violet", gem("purple")),
    ("snakeFrozen", snake("ice")), ("snakeBlue", snake("blue")), ("nozzle", nozzle),
    ("zmei", snake("snake")), ("snake", snake("snake")), ("Snake", snake("snake")),
    ("grizz", bear), ("bear", bear), ("bat", bat),
    ("frostBeam", beam("down")), ("frostBlock", frost_block),
    ("beamCross", beam("cross")), ("beamDown", beam("down")), ("beamSide", beam("side")), ("beam", beam("side")),
    ("gunDown", gun("Down")), ("gunLeft", gun("Left")), ("gunRight", gun("Right")), ("gun", gun("Down")),
    ("emitter", emitter), ("relayLit", relay(True)), ("relay", relay(False)), ("track", track),
    ("chest", chest("gold")), ("sundukkey", chest("silver")), ("sunduk", chest("gold")),
    ("doorkey", door("gold")), ("doorgrizz", door("earth")), ("doordef", door("green")),
    ("doorswitch", door("red")), ("door", door("silver")),
    ("keyGold", key("gold")), ("keySilver", key("silver")), ("key", key("gold")),
    ("mine", mine), ("telega", cart), ("cart", cart), ("seiv", save), ("exit", exit_),
    ("stars1", star(1)), ("stars2", star(2)), ("stars3", star(3)), ("star", star(1)),
    ("dropmanager", dropper), ("drop", drop), ("flame", flame), ("Flame", flame),
    ("water", water), ("teleport", teleport), ("egdgras", grass), ("grass", grass), ("gras", grass),
    ("soil", soil), ("ice", ice), ("web", web),
    ("leverPulled", lever(True)), ("lever", lever(False)),
    ("gateOpen", gate("open")), ("gateMoving", gate("moving")), ("gate", gate("shut")),
    ("shipleft", ship(-1)), ("shipright", ship(1)), ("szhip", ship(1)),
    ("crusher", crusher), ("icicle", icicle), ("wind", wind), ("Wind", wind), ("fan", fan),
    ("spike", spike), ("knight", knight), ("stone", stone), ("rock", rock),
    ("defobject", object_), ("figure", figure),
]


def sprite_names(content):
    names = set(json.load(open(os.path.join(content, "looks.json"))).keys())
    for f in glob.glob(os.path.join(content, "**", "*.json"), recursive=True):
        with open(f, encoding="utf-8") as fh:
            names |= set(re.findall(r'"sprite"\s*:\s*"([^"]+)"', fh.read()))
    return sorted(names)


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    out = os.path.join(content, "art")
    os.makedirs(out, exist_ok=True)
    unknown = []
    for name in sprite_names(content):
        draw = next((d for k, d in FAMILIES if k in name), None)
        if draw is None:
            unknown.append(name)
            draw = object_
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(draw(name))
    if unknown:
        print("drawn as a plain object (add a family):", ", ".join(unknown))


if __name__ == "__main__":
    main()
