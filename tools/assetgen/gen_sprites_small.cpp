// The small pixel art of the 16- and 32-pixel sheets: people, cats, the
// desert folk, the thumper, birds, island props, effects of the fight and the
// input labels of the fighting game's menus.
#include <cmath>

#include "gen_sprites.h"

namespace {

Color rgb(int r, int g, int b, int a = 255)
{
    return Color{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                 static_cast<unsigned char>(a)};
}

// --- input labels (white, 7 texels high) ----------------------------------------

// clang-format off
const std::vector<const char*> GLYPH_W = {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"};
const std::vector<const char*> GLYPH_A = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const std::vector<const char*> GLYPH_S = {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
const std::vector<const char*> GLYPH_D = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};
const std::vector<const char*> GLYPH_B = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
const std::vector<const char*> GLYPH_O = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
const std::vector<const char*> GLYPH_T = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
const std::vector<const char*> GLYPH_1 = {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};
const std::vector<const char*> GLYPH_2 = {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"};

const std::vector<const char*> ARROW_LEFT = {
    "...#....",
    "..##....",
    ".#######",
    "########",
    ".#######",
    "..##....",
    "...#....",
};
const std::vector<const char*> ARROW_UP = {
    "...##...",
    "..####..",
    ".######.",
    "########",
    "...##...",
    "...##...",
    "...##...",
};
const std::vector<const char*> ARROW_DOWN = {
    "...##...",
    "...##...",
    "...##...",
    "########",
    ".######.",
    "..####..",
    "...##...",
};
// A gamepad: a body with a cross pad and two buttons, handles below.
const std::vector<const char*> GAMEPAD = {
    "..###############..",
    ".###.##########.##.",
    "##...#########.#.##",
    "###.####.#.###.#.##",
    "#########=#=#######",
    "#####.........#####",
    ".###...........###.",
};
// clang-format on

void paint_labels(Sheet& s)
{
    const Palette& w = white_palette();
    // (0, 32) 38x7: the four arrow keys
    sheet_art(s, 0, 32, ARROW_LEFT, w);
    sheet_art(s, 10, 32, ARROW_UP, w);
    sheet_art(s, 20, 32, ARROW_DOWN, w);
    sheet_art(s, 30, 32, ARROW_LEFT, w, true);
    // (0, 39) 26x7: WASD
    sheet_art(s, 0, 39, GLYPH_W, w);
    sheet_art(s, 7, 39, GLYPH_A, w);
    sheet_art(s, 14, 39, GLYPH_S, w);
    sheet_art(s, 21, 39, GLYPH_D, w);
    // (0, 46) 26x7 and (0, 53) 27x7: gamepads 1 and 2
    sheet_art(s, 0, 46, GAMEPAD, w);
    sheet_art(s, 22, 46, GLYPH_1, w);
    sheet_art(s, 0, 53, GAMEPAD, w);
    sheet_art(s, 22, 53, GLYPH_2, w);
    // (34, 53) 18x7: the computer player
    sheet_art(s, 34, 53, GLYPH_B, w);
    sheet_art(s, 40, 53, GLYPH_O, w);
    sheet_art(s, 46, 53, GLYPH_T, w);
}

// --- props and effects of the 32-pixel sheet -------------------------------------

// clang-format off
const std::vector<const char*> BIRD[4] = {
    {   // wings high
        "......kk",
        ".......kk",
        "........kk",
        "........kkk",
        ".........kk",
        ".........kkk",
        "..........kkk.....kk",
        "...k......kkkk...kkkb",
        "....kkk.kkkkkkkkkkkkk",
        ".....kkkkkkkkkkkkkgg",
        "........ggkkkkkk",
    },
    {   // wings half up
        "",
        "",
        "",
        ".....kk",
        "......kkk",
        ".......kkkk",
        ".........kkk......kk",
        "...k......kkkk...kkkb",
        "....kkk.kkkkkkkkkkkkk",
        ".....kkkkkkkkkkkkkgg",
        "........ggkkkkkk",
    },
    {   // wings level, spread
        "",
        "",
        "",
        "",
        "",
        "",
        ".kkkkk............kk",
        "...kkkkkkk.kkk...kkkb",
        "....kkk.kkkkkkkkkkkkk",
        ".....kkkkkkkkkkkkkgg",
        "........ggkkkkkk",
    },
    {   // wings down
        "",
        "",
        "",
        "",
        "",
        "",
        "..................kk",
        "...k.......kk....kkkb",
        "....kkk.kkkkkkkkkkkkk",
        ".....kkkkkkkkkkkkkgg",
        "........kkkkkkkk",
        "........kkkkkk",
        ".......kkkkk",
        "......kkkk",
        ".....kkk",
        "....kk",
    },
};

// A palm with a curved trunk, and a flowering bush.
const std::vector<const char*> PALM = {
    ".........gg..gg",
    ".......gg.GgGg..gg",
    ".....gg..GGGGG.g..g",
    "....g...gGGtGGGg...g",
    "...g...g..GtG..Gg...",
    "......g...Gt.g...g",
    ".....g....t....g",
    "..........t",
    ".........tT",
    ".........tT",
    ".........tT",
    "........tT",
    "........tT",
    "........tT",
    ".......tTt",
    "......tTTt",
};
const std::vector<const char*> BUSH = {
    ".....gGGg",
    "...gGGpGGGg",
    "..gGGGGGGpGg",
    ".gGpGGGGGGGGg",
    ".ggGGGGGpGGgg",
    "gggGGGGGGGggg",
    ".ggggGGGgggg",
    "..gggggggggg",
};
// A little monorail pod.
const std::vector<const char*> POD = {
    "...wwwwwww",
    "..wWbWbWbWw",
    ".wWWbWbWbWWw",
    "wWWWWWWWWWWWr",
    "rrrrrrrrrrrrr",
    ".RRRRRRRRRRR",
    "...k.....k",
};
const std::vector<const char*> DROP = {
    "..b",
    "..b",
    ".bBb",
    ".bBb",
    "bBWBb",
    "bBBWb",
    "bBBBb",
    ".bbb",
};
// The grenade: an 8x8 ball with a lever on top.
const std::vector<const char*> GRENADE = {
    "...#=+..",
    "..:##:-.",
    ".+====+.",
    "+==##==+",
    "+=##===+",
    "+======+",
    ".+====+.",
    "..++++..",
};
// clang-format on

Palette bird_palette()
{
    return make_palette({{'k', rgb(26, 24, 36)}, {'g', rgb(58, 56, 74)}, {'b', rgb(92, 84, 70)}});
}

void paint_running_smear(Sheet& s, int x0)
{
    // Speed streaks trailing behind a runner's body, brightest near the body.
    const int rows[] = {17, 18, 20, 21, 23, 24, 26, 27, 29};
    const int lens[] = {8, 12, 14, 10, 15, 12, 11, 14, 9};
    for (int i = 0; i < 9; ++i)
        for (int k = 0; k < lens[i]; ++k) {
            const int x = x0 + 20 - k;
            const float t = 1.0f - static_cast<float>(k) / lens[i];
            sheet_put(s, x, rows[i], grey(255, static_cast<int>(60 + 170 * t)));
        }
}

void paint_bullet(Sheet& s, int x0)
{
    // A streak 17 texels long on rows 29..31: a white-hot head on the right,
    // a tail thinning and fading to the left.
    for (int k = 0; k < 17; ++k) {
        const int x = x0 + 24 - k;
        const float t = 1.0f - static_cast<float>(k) / 17.0f;
        sheet_put(s, x, 30, grey(255, static_cast<int>(90 + 165 * t)));
        if (k < 11) {
            const int a = static_cast<int>(40 + 150 * t);
            sheet_put(s, x, 29, grey(230, a));
            sheet_put(s, x, 31, grey(230, a));
        }
    }
    sheet_put(s, x0 + 24, 29, grey(255));
    sheet_put(s, x0 + 24, 31, grey(255));
}

}  // namespace

void paint_32x_extras(Sheet& s)
{
    const Palette plants = make_palette({{'g', rgb(34, 110, 48)}, {'G', rgb(92, 186, 64)},
                                         {'t', rgb(120, 84, 48)}, {'T', rgb(170, 126, 78)},
                                         {'p', rgb(255, 109, 194)}});
    // col 1: bush, col 2: palm, standing on the cell bottom
    sheet_art(s, 32 * 1 + 10, 24, BUSH, plants);
    sheet_art(s, 32 * 2 + 6, 16, PALM, plants);
    // col 5: a monorail pod
    sheet_art(s, 32 * 5 + 9, 25, POD,
              make_palette({{'w', rgb(200, 210, 230)}, {'W', rgb(245, 248, 255)}, {'b', rgb(60, 130, 210)},
                            {'r', rgb(230, 41, 55)}, {'R', rgb(150, 24, 36)}, {'k', rgb(40, 40, 48)}}));
    // col 9: sweat drop
    sheet_art(s, 32 * 9 + 14, 22, DROP,
              make_palette({{'b', rgb(90, 170, 240)}, {'B', rgb(150, 210, 255)}, {'W', rgb(255, 255, 255)}}));
    // col 12: grenade, an 8x8 ball at x 12..19, y 24..31
    sheet_art(s, 32 * 12 + 12, 24, GRENADE, white_palette());
    paint_running_smear(s, 32 * 13);  // col 13
    paint_bullet(s, 32 * 14);         // col 14
    // cols 46..49: a dark bird flying right, wings high to low
    const Palette birds = bird_palette();
    for (int i = 0; i < 4; ++i) sheet_art(s, 32 * (46 + i) + 5, 8, BIRD[i], birds);
    paint_labels(s);
}

// --- the 16-pixel sheet ---------------------------------------------------------

namespace {

// clang-format off
const std::vector<const char*> PEDESTRIAN[2] = {
    {
        "......hh",
        ".....hffh",
        "......ff",
        ".....rrrr",
        "....rrrrr",
        "....f.rrf",
        "......bb",
        ".....b.b",
        ".....b..b",
        ".....k..k",
    },
    {
        "......hh",
        ".....hffh",
        "......ff",
        ".....rrr",
        ".....rrrf",
        ".....frr",
        "......bb",
        "......bb",
        "......b.b",
        "......kk",
    },
};
// A hooded desert dweller in a long robe, eyes glowing blue in the hood.
const std::vector<const char*> FREMEN = {
    "......rr",
    ".....rRRr",
    "....rRddRr",
    "....rdEdEr",
    "....rRddRr",
    "...rRRRRRRr",
    "...rRRrRRRr",
    "..rRRRrRRRRr",
    "..rRRRrRRRRr",
    "..rRRRrRRRRr",
    ".rRRRRrRRRRRr",
    ".rRRRRrRRRRRr",
    "rRRRRRrRRRRRRr",
};
// The thumper: a stake with braced legs; the core is its hammer block.
const std::vector<const char*> THUMPER = {
    ".......rr",
    "......mMMm",
    ".......MM",
    ".......Mm",
    ".......Mm",
    ".......Mm",
    ".......Mm",
    ".......Mm",
    ".......Mm",
    "......mMMm",
    ".....m.Mm.m",
    "....m..Mm..m",
    "...m...Mm...m",
    "..m....Mm....m",
};
const std::vector<const char*> THUMPER_CORE = {
    ".....kkkkkk",
    "....kMMMMMMk",
    "....kMyyyyMk",
    "....kMMMMMMk",
    "....kmmmmmmk",
    ".....kkkkkk",
};
const std::vector<const char*> SAND_PUFF = {
    "......s",
    "...s.....s",
    ".....ss.",
    "..s.sSSs..s",
    "....sSSSs",
    "...sSSsSSs.s",
    "..sSSSSSSSs",
    ".sSSSssSSSSs",
    "sSSSSSSSSSSSs",
};
const std::vector<const char*> CAT_WALK[4] = {
    {
        "..........k.k",
        ".kk.......kkkk",
        "k........kkEkE",
        "k........kkkkk",
        ".k.......kkkn",
        "..kkkkkkkkkk",
        "..kkkkkkkkk",
        "..kkkkkkkkk",
        "..k.k...k..k",
        ".k...k..k...k",
    },
    {
        "..........k.k",
        ".kk.......kkkk",
        "k........kkEkE",
        "k........kkkkk",
        ".k.......kkkn",
        "..kkkkkkkkkk",
        "..kkkkkkkkk",
        "..kkkkkkkkk",
        "...kk....kk",
        "...k.k...k.k",
    },
    {
        "",
        "..........k.k",
        ".kk.......kkkk",
        "k........kkEkE",
        "k........kkkkk",
        ".k.......kkkn",
        "..kkkkkkkkkk",
        "..kkkkkkkkk",
        "..kkkkkkkkk",
        "...k.k..k.k",
    },
    {
        "..........k.k",
        ".kk.......kkkk",
        "k........kkEkE",
        "k........kkkkk",
        ".k.......kkkn",
        "..kkkkkkkkkk",
        "..kkkkkkkkk",
        "..kkkkkkkkk",
        "...k..k.kk",
        "..k...k.k.k",
    },
};
const std::vector<const char*> CAT_SIT = {
    ".......k.k",
    ".......kkkk",
    "......kkEkE",
    "......kkkkk",
    "......kkkn",
    ".....kkkk",
    "....kkkkk",
    "....kkkkk",
    "...kkkkkk",
    "..kkkkk.k",
    "k.kkkkk.k",
    ".kkkkkkkk",
};
const std::vector<const char*> CAT_MEOW = {
    "........k.k",
    "........kkkk",
    ".......kkEkE",
    "......kkkkkk",
    "......kkkkpp",
    ".....kkkkk.",
    "....kkkkk",
    "....kkkkk",
    "...kkkkkk",
    "..kkkkk.k",
    "k.kkkkk.k",
    ".kkkkkkkk",
};
// clang-format on

}  // namespace

void paint_16x(Sheet& s)
{
    const Palette people = make_palette({{'h', rgb(60, 40, 30)}, {'f', rgb(236, 184, 142)},
                                         {'r', rgb(230, 41, 55)}, {'b', rgb(40, 72, 160)},
                                         {'k', rgb(30, 30, 34)}});
    // row 0, cols 1-2: pedestrian walking
    for (int i = 0; i < 2; ++i) sheet_art(s, 16 * (1 + i) + 1, 6, PEDESTRIAN[i], people);
    // col 3: the robed desert figure
    sheet_art(s, 16 * 3 + 1, 3, FREMEN,
              make_palette({{'r', rgb(58, 44, 40)}, {'R', rgb(104, 80, 62)}, {'d', rgb(24, 18, 20)},
                            {'E', rgb(90, 170, 255)}}));
    const Palette metal = make_palette({{'m', rgb(92, 96, 108)}, {'M', rgb(170, 176, 190)},
                                        {'r', rgb(230, 41, 55)}, {'k', rgb(36, 38, 46)},
                                        {'y', rgb(253, 200, 0)}});
    sheet_art(s, 16 * 4 + 1, 2, THUMPER, metal);        // col 4: frame
    sheet_art(s, 16 * 5 + 0, 7, THUMPER_CORE, metal);   // col 5: core
    // col 7: a puff of sand
    sheet_art(s, 16 * 7 + 1, 7, SAND_PUFF,
              make_palette({{'s', rgb(226, 192, 136)}, {'S', rgb(248, 226, 184)}}));
    // row 2: the cat, cols 0-3 walking, 5 sitting, 6 meowing
    const Palette cat = make_palette({{'k', rgb(36, 32, 40)}, {'E', rgb(250, 214, 60)},
                                      {'n', rgb(110, 90, 100)}, {'p', rgb(230, 90, 120)}});
    for (int i = 0; i < 4; ++i) sheet_art(s, 16 * i + 1, 32 + 6, CAT_WALK[i], cat);
    sheet_art(s, 16 * 5 + 2, 32 + 4, CAT_SIT, cat);
    sheet_art(s, 16 * 6 + 2, 32 + 4, CAT_MEOW, cat);
}
