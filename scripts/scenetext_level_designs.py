"""Designs of the desert ("egd") and winter ("wd") scene-text levels: art, moves, build index.

Read by scripts/make_scenetext_levels.py, which holds the legend of the art and the moves.
"""

LEVELS = [
    {
        "name": "egd1", "index": 150, "title": "sand: dig through, let the diamonds drop",
        "art": [
            "######################",
            "#...........D........#",
            "#.....D.....:........#",
            "#.....:....:::...D...#",
            "#.....:.....:...:::..#",
            "#......P.............#",
            "######################",
        ],
        "moves": "L 3U 3D 6R 4U 4D 5R U D",
    },
]

LEVELS += [
    {
        "name": "egd2", "index": 151,
        "title": "stones: push one into a hole, let one roll a diamond out, kick one off another",
        "art": [
            "##########################",
            "#........................#",
            "#.............###........#",
            "#.............#D:........#",
            "#......P..o...#o:...o....#",
            "#.......###.########D#..D#",
            "##########################",
        ],
        "moves": "2R R 3U 7R 3D L U R w30 D L 3R R D 2U 4R 2D",
    },
]

LEVELS += [
    {
        "name": "egd3", "index": 152, "title": "lasers: a box in the beam, high enough to pass under",
        "art": [
            "#########################",
            "###########g#####g#######",
            "#.......B..........#..D.#",
            "#......P.......B......#.#",
            "#............D......D...#",
            "#########################",
        ],
        "moves": "U 3R D 2R D R U R 2R D 4R 2U 2R",
    },
]

LEVELS += [
    {
        "name": "egd4", "index": 153,
        "title": "a gun on its track: steer the beam onto a mine to blow a stuck box away",
        "art": [
            "######################",
            "#.........gtttt......#",
            "#....................#",
            "#.............###....#",
            "#......P.....MBD#....#",
            "#...D.....D...##.....#",
            "######################",
        ],
        "moves": "D 3L 3R 4U 2R 3R w60 R 3D 2R 5L D",
    },
]

LEVELS += [
    {
        "name": "egd5", "index": 154, "title": "fire: cross the flames while they are out",
        "art": [
            "########################",
            "##########N#############",
            "#.........f.......f....#",
            "#.........f.......f....#",
            "#......P..f.......f.:..#",
            "#...D.....#....D..N::D.#",
            "########################",
        ],
        "moves": "D 3L 3R U 2R @366 2R 3R D R U 2R 2U @607 3R 3D R",
    },
]

LEVELS += [
    {
        "name": "egd6", "index": 155,
        "title": "snakes: hide from the one that patrols, drop a stone on the one that waits",
        "art": [
            "###########################",
            "####################o######",
            "#......P..#.###.....:######",
            "########....h...D##.x..D###",
            "######################.####",
            "###########################",
        ],
        "moves": "2R @372 D 2R U @652 D 4R U R D U 3R R L w60 D 2R 2R",
    },
]

LEVELS += [
    {
        "name": "egd7", "index": 156,
        "title": "the crusher, a lever with two gates: cut the beam before the gates open",
        "art": [
            "##########################",
            "###########C######g#######",
            "#.........#.####.B.#######",
            "#.........#.####.#.#######",
            "#.........#.####.#G#######",
            "#......P..#..K##.#.####..#",
            "#....................GDDD#",
            "##########################",
        ],
        "moves": "D 3R @230 2R 4R 4U R L 4D 4L U R w150 D 9R 3R",
    },
]

LEVELS += [
    {
        "name": "egd8", "index": 157,
        "title": "all of the desert: flames, a gun to steer off and back over dug sand, a snake under a stone",
        "art": [
            "############################",
            "#############..........#####",
            "#############..tg.####.#####",
            "##########N##.##:.####.o####",
            "##########f##.##..####.:####",
            "#.......##f##.##..####.x..D#",
            "#......P..f...##MBD######.##",
            "#.......###.D###############",
            "############################",
        ],
        "moves": "2R @244 3R D U R 5U 4R D L D U U 2L D R w60 U 2R 5D R L 5U 5R 3D R L w60 D 2R 2R",
    },
]

LEVELS += [
    {
        "name": "wd1", "index": 158, "title": "ice: dig it away, let the diamonds drop out",
        "art": [
            "########################",
            "########:::#....:D:#...#",
            "########:D:#.D..:::#...#",
            "#.......:::.:::#....:::#",
            "#......P...#:::##..#:D:#",
            "#..........#:D:####.:::#",
            "########################",
        ],
        "moves": "2R 2U R D 3R D D 3U 4R R w20 2D L R U R R D R",
    },
]

LEVELS += [
    {
        "name": "wd2", "index": 159,
        "title": "icicles: walk on under them, step back and let one fall, hide under a box, drop one on a mine",
        "art": [
            "###########################",
            "#################I###I#####",
            "##########I##I###.##.MBD###",
            "#.......##.##.#.B.##.######",
            "#......P..................#",
            "#.......#####D###D#######D#",
            "###########################",
        ],
        "moves": "6R L w90 R D U 2R U R D R D U 4R w100 L 2U 3R 3L 2D 5R D",
    },
]

LEVELS += [
    {
        "name": "wd3", "index": 160,
        "title": "frost: turn the frost laser on the blue snake, turn it away, push the frozen snake aside",
        "art": [
            "########################",
            "##############...D.D...#",
            "##############.######::#",
            "##############.######:D#",
            "#########......#########",
            "#.........J..#z#########",
            "#........###.#.#########",
            "#......P.........#######",
            "########################",
        ],
        "moves": "5R 2U L L w200 2R 2D 4L 2U R L 2D 5R R 6U 3R 2R 3R 2D",
    },
]

LEVELS += [
    {
        "name": "wd4", "index": 161,
        "title": "the relay: open the gate so the frost reaches the snake, then cut the beam with a box",
        "art": [
            "########################",
            "################..D.D.D#",
            "################.#######",
            "###.....G...Y........###",
            "###F#....B.......#######",
            "#####...........z#######",
            "#..........K.....#######",
            "#............D...#######",
            "#......P...........#####",
            "########################",
        ],
        "moves": "3R 2U R w150 D 3R w200 D 2R R 7L 3U U 7R 3U 6R",
    },
]

LEVELS += [
    {
        "name": "wd5", "index": 162,
        "title": "wind: a mine rides the wind up; move the machine and it falls on a stuck box",
        "art": [
            "###################",
            "############.######",
            "############.######",
            "############...####",
            "#.........M..#..D##",
            "#.......#.##.BD####",
            "#D.....P....W.#####",
            "###################",
        ],
        "moves": "U 6L D U 6R U 2R 2R w40 2L 2D 2R R 2L w100 2R U 2R 2L 2U 2R D 2R",
    },
]

LEVELS += [
    {
        "name": "wd6", "index": 163,
        "title": "a chest under an icicle (shield it with a box), the frost sent through a relay to the snake",
        "art": [
            "##########################",
            "####################..D.D#",
            "####################z#:D:#",
            "#.......##I##....Y...#####",
            "#.......B..#..J.####.#####",
            "#.......##.#.##.####.#####",
            "#......P..c...........####",
            "##########################",
        ],
        "moves": "2U 2R 2L 2D 3R w100 5R 2U L w200 R 2D 3L 2U R L 2D 7R R 5U 2R R D U R",
    },
]

LEVELS += [
    {
        "name": "wd7", "index": 164,
        "title": "icicles over diamond pockets, then the wind lifts a mine to drop on a box",
        "art": [
            "###########################",
            "####################.#D####",
            "####################.#:####",
            "##########I#I#I#####...####",
            "#.......##.#.#....M..#..D##",
            "#......P........#.##.BD####",
            "#.......####D#D#....W.#####",
            "###########################",
        ],
        "moves": "5R L w90 R D U 2R L w90 R D U R U 2R 2R w40 2L 2D 2R R 2L w100 2R U 2R 2L 2U 2R D 2R 2L 2U D",
    },
]

LEVELS += [
    {
        "name": "wd8", "index": 165,
        "title": "all of the winter: a shielded chest, frost through a relay, a frozen snake, the wind and a mine",
        "art": [
            "####################################",
            "####################..D.D..###.#####",
            "####################z#:D:#.###.#####",
            "#.......##I##....Y...#####.###...###",
            "#.......B..#..J.####.#####..M..#..D#",
            "#.......##.#.##.####.######.##.BD###",
            "#......P..c...........####....W.####",
            "####################################",
        ],
        "moves": "2U 2R 2L 2D 3R w100 5R 2U L w200 R 2D 3L 2U R L 2D 7R R 5U 2R R D U R"
                 " 2R 3D R 2R w40 2L 2D 2R R 2L w100 2R U 2R 2L 2U 2R D 2R",
    },
]
