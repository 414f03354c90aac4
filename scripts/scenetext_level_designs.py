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
