#include "PROJECT.h"

// ---------------------------------------------------------------------------
// The table

int PR_get_free_cue()
{
    for (int i = 0; i < PR_MAX_CUES; ++i)
        if (demo_vars.cues[i][0] == -1.0f) return i;
    return -1;
}

void PR_clear_cue(int slot)
{
    if (slot < 0 || slot >= PR_MAX_CUES) return;
    float* row = demo_vars.cues[slot];
    row[0] = -1.0f;
    for (int c = 1; c < PR_CUE_COLUMNS; ++c) row[c] = 0.0f;
}

void PR_push_cue(std::initializer_list<int> values)
{
    if (values.size() == 0) return;
    if (values.size() > static_cast<size_t>(PR_CUE_COLUMNS)) {
        log("[ ERROR ] : Cue length too long. Baborting.");
        return;
    }
    const int slot = PR_get_free_cue();
    if (slot < 0) {
        log("[ ERROR ] : No free cue slots. Baborting.");
        return;
    }
    int c = 0;
    for (int v : values) demo_vars.cues[slot][c++] = static_cast<float>(v);
}

static int set_cue(int type, int stage, int timer, int trigger, int value)
{
    const int slot = PR_get_free_cue();
    if (slot < 0) return -1;
    float* row = demo_vars.cues[slot];
    row[0] = static_cast<float>(type);
    row[1] = static_cast<float>(stage);
    row[2] = static_cast<float>(timer);
    row[3] = static_cast<float>(trigger);
    row[4] = static_cast<float>(value);
    return slot;
}

int PR_set_cue(int stage, int timer, int trigger, int sfx_slot)
{
    return set_cue(PR_CUE_SOUND, stage, timer, trigger, sfx_slot);
}

int PR_set_music_cue(int stage, int timer, int trigger, int muzak_slot)
{
    return set_cue(PR_CUE_MUSIC, stage, timer, trigger, muzak_slot);
}

// ---------------------------------------------------------------------------
// Firing

// A cue column read as a number from a range; a bad one is logged.
static bool cue_value_ok(int value, int low, int high, const char* what)
{
    if (value >= low && value <= high) return true;
    log("[ ERROR ] : %s OOB in call to PR_check_cues. %s = %d", what, what, value);
    return false;
}

// A cue column used as an index must lie in [0, count).
static bool cue_index_ok(int value, int count, const char* what)
{
    return cue_value_ok(value, 0, count - 1, what);
}

// The quiz show's people and scores: operations 1..3 set a contestant's
// pending score change (replacing what is left of the last one); 4..11 set a
// flag or frame of person p (column 5) to v (column 6).
static void quiz_cue(const float* row)
{
    const int op = static_cast<int>(row[4]);
    if (!cue_value_ok(op, PR_QUIZ_SCORE_0, PR_QUIZ_ACCESSORIES, "Operation")) return;
    if (op <= PR_QUIZ_SCORE_2) {
        demo_vars.geo_diff[op - PR_QUIZ_SCORE_0] = static_cast<int>(row[5]);
        return;
    }
    const int who = static_cast<int>(row[5]);
    if (!cue_index_ok(who, PR_PEOPLE, "Person")) return;
    const int v = static_cast<int>(row[6]);
    PR_people_struct& p = people[who];
    switch (op) {
    case PR_QUIZ_EYES: p.eyes = v; break;
    case PR_QUIZ_QUAKE: p.quake = true; break;
    case PR_QUIZ_SWEAT: p.sweat = true; break;
    case PR_QUIZ_TINT:
        p.tint = true;
        p.tint_str = 0.005f;
        break;
    case PR_QUIZ_DUCK: p.duck = true; break;
    case PR_QUIZ_MOUTH: p.mouth = v; break;
    case PR_QUIZ_FACE: p.face = v; break;
    case PR_QUIZ_ACCESSORIES: p.accessories = v != 0; break;
    default: break;
    }
}

static void fire(const float* row)
{
    const int type = static_cast<int>(row[0]);
    const int arg = static_cast<int>(row[4]);
    switch (type) {
    case PR_CUE_SOUND:
        FR_play_sfx(arg, 1.0f);
        break;
    case PR_CUE_CAPTION:
        // Columns 6..13 are the lines' scales; the caption refuses more than 8 lines.
        PR_init_captions();
        PR_set_caption(arg, static_cast<int>(row[5]), &row[6]);
        break;
    case PR_CUE_CLEAR_CAPTION:
        PR_init_captions();
        break;
    case PR_CUE_MENU:
        PR_tv_menu_action(arg);
        break;
    case PR_CUE_QUIZ:
        quiz_cue(row);
        break;
    case PR_CUE_POPUP:
        // x and y are read as floats; the pop-up checks message and icon.
        PR_start_popup(row[4], row[5], static_cast<int>(row[6]), static_cast<int>(row[7]), static_cast<int>(row[8]));
        break;
    case PR_CUE_MUSIC:
        FR_start_music(arg);
        break;
    default:
        break;  // another positive type fires without an action
    }
}

void PR_check_cues()
{
    for (int i = 0; i < PR_MAX_CUES; ++i) {
        const float* row = demo_vars.cues[i];
        if (!(row[0] > 0.0f)) continue;
        if (static_cast<int>(row[1]) != PR_flags.demo_stage) continue;
        const int t = static_cast<int>(row[2]);
        // A row naming no soft timer can never be due: it is dropped.
        if (!cue_index_ok(t, FR_MAX_TIMERS, "Timer")) {
            PR_clear_cue(i);
            continue;
        }
        if (timer[t].acc < static_cast<int>(row[3])) continue;
        fire(row);
        PR_clear_cue(i);
    }
}

// ---------------------------------------------------------------------------
// The timeline, by stage in the order the show plays them: type, stage,
// timer, count, then the arguments. Cues that stage set-ups and stage logic
// add at run time (the introduction's four sounds, the prologue's jingle,
// the pop-up tentacle's sound) are not here.
//
// Stage 4 ends when timer 24 passes 3200, so its menu cues at 3500, 3800 and
// 4100 never fire: the menu of stage 5 shows the values stage 4's set-up
// leaves, and those three slots stay taken for the rest of the run.

// Each row's backing array lives as long as the program.
const std::initializer_list<int> timeline[] = {
    {1000, 2, 22, 100, 20},  // sound 20
    {1000, 2, 22, 500, 8},  // sound 8
    {3000, 2, 22, 1200, 1},  // open the settings menu
    {3000, 2, 22, 1400, 3},  // selection up
    {3000, 2, 22, 1450, 3},  // selection up
    {3000, 2, 22, 1600, 5},  // value of selected row +1
    {3000, 2, 22, 1850, 2},  // close the settings menu
    {1000, 2, 22, 2000, 9},  // sound 9
    {1000, 3, 23, 1000, 30},  // sound 30
    {1000, 3, 23, 6390, 10},  // sound 10
    {1000, 4, 24, 1000, 40},  // sound 40
    {1000, 4, 24, 2300, 41},  // sound 41
    {3000, 4, 24, 3500, 1},  // open the settings menu
    {3000, 4, 24, 3800, 6},  // value of selected row −1
    {3000, 4, 24, 4100, 2},  // close the settings menu
    {3000, 5, 25, 3000, 1},  // open the settings menu
    {3000, 5, 25, 3200, 4},  // selection down
    {3000, 5, 25, 3250, 4},  // selection down
    {1000, 5, 25, 3300, 50},  // sound 50
    {3000, 5, 25, 3300, 4},  // selection down
    {3000, 5, 25, 3350, 4},  // selection down
    {3000, 5, 25, 3400, 4},  // selection down
    {3000, 5, 25, 3450, 4},  // selection down
    {3000, 5, 25, 3500, 4},  // selection down
    {3000, 5, 25, 3550, 4},  // selection down
    {3000, 5, 25, 3700, 5},  // value of selected row +1
    {3000, 5, 25, 3800, 5},  // value of selected row +1
    {3000, 5, 25, 4250, 2},  // close the settings menu
    {2000, 5, 25, 4400, 5, 1, 1},  // caption line 5: "LAME"
    {1000, 6, 26, 500, 60},  // sound 60
    {2000, 6, 26, 1500, 6, 1, 1},  // caption line 6: "TOTAL LAMERS"
    {2000, 6, 26, 3000, 7, 1, 1},  // caption line 7: "WISE UP. THIS DEMO IS TOTAL SHITE"
    {1000, 6, 26, 4000, 61},  // sound 61
    {1000, 15, 36, 300, 70},  // sound 70
    {2000, 15, 36, 300, 8, 1, 1},  // caption line 8: "GET ME OUT OF THIS AWFUL PRODUCTION!"
    {1000, 15, 36, 1800, 71},  // sound 71
    {2000, 15, 36, 2300, 10, 1, 1},  // caption line 10: "DOES THIS LOOK LIKE A NORMAL TV TO YOU?"
    {1000, 15, 36, 3400, 72},  // sound 72
    {1000, 15, 36, 4500, 73},  // sound 73
    {2000, 15, 36, 4600, 11, 2, 2, 1},  // caption lines 11..12: "ORLY?" at scale 2; "I'LL PROVE YOUR TV IS PO...
    {3000, 7, 27, 900, 1},  // open the settings menu
    {3000, 7, 27, 1100, 3},  // selection up
    {3000, 7, 27, 1200, 3},  // selection up
    {3000, 7, 27, 1300, 3},  // selection up
    {3000, 7, 27, 1450, 5},  // value of selected row +1
    {3000, 7, 27, 1600, 5},  // value of selected row +1
    {1000, 7, 27, 1900, 74},  // sound 74
    {3000, 7, 27, 2400, 2},  // close the settings menu
    {2000, 7, 27, 2550, 13, 1, 1},  // caption line 13: "NOW DO YOU GET IT?"
    {1000, 7, 27, 2600, 75},  // sound 75
    {2000, 7, 27, 3400, 14, 2, 2, 2},  // caption lines 14..15: "ARE YOU TRYING" at scale 2; "TO EXORCISE ME?...
    {1000, 7, 27, 4200, 76},  // sound 76
    {2000, 7, 27, 4600, 16, 1, 1},  // caption line 16: "WHAT KIND OF LATIN IS THAT?"
    {1000, 7, 27, 5400, 77},  // sound 77
    {2000, 7, 27, 6000, 17, 1, 1},  // caption line 17: "THEY'RE NOT THE SAME!"
    {1000, 7, 27, 6600, 78},  // sound 78
    {2000, 7, 27, 7000, 18, 7, 1, 1, 1, 1, 1, 1, 1},  // caption lines 18..24: "HERE'S THE DEAL. I'M STUCK IN A GLIM DEMO.";...
    {1000, 7, 27, 10500, 79},  // sound 79
    {2000, 8, 28, 1000, 25, 1, 1},  // caption line 25: "WOOD. EXCITING."
    {1000, 8, 28, 2000, 80},  // sound 80
    {1000, 10, 30, 800, 101},  // sound 101
    {1000, 10, 30, 4100, 102},  // sound 102
    {2000, 10, 30, 6300, 26, 1, 1},  // caption line 26: "SEE? EVEN HE KNOWS."
    {4000, 10, 30, 6500, 1, -4510},  // geo_diff[0] = -4510
    {4000, 10, 30, 6500, 11, 0, 0},  // people[0].accessories = false
    {4000, 10, 30, 6500, 10, 0, 4},  // people[0].face = 4
    {4000, 10, 30, 6800, 8, 0},  // people[0].duck = true
    {4000, 10, 30, 6800, 10, 0, 5},  // people[0].face = 5
    {1000, 10, 30, 6800, 103},  // sound 103
    {2100, 10, 30, 7200},  // clear captions
    {4000, 10, 30, 8600, 9, 1, 1},  // people[1].mouth = 1
    {4000, 10, 30, 8600, 4, 1, 2},  // people[1].eyes = 2
    {4000, 10, 30, 8800, 2, -12000},  // geo_diff[1] = -12000
    {4000, 10, 30, 8800, 6, 2},  // people[2].sweat = true
    {4000, 10, 30, 8800, 5, 2},  // people[2].quake = true
    {4000, 10, 30, 8800, 9, 2, 3},  // people[2].mouth = 3
    {4000, 10, 30, 8800, 4, 2, 2},  // people[2].eyes = 2
    {1000, 10, 30, 9000, 104},  // sound 104
    {1000, 11, 31, 900, 111},  // sound 111
    {2000, 12, 32, 100, 27, 1, 1},  // caption line 27: "WHOA... REALLY?"
    {1000, 12, 32, 500, 112},  // sound 112
    {5000, 12, 32, 1000, 600, 400, 1, 0, 600},  // pop-up: x 600, y 400, message 1, icon 0, hold 600
    {5000, 12, 32, 2000, 450, 300, 2, 1, 600},  // pop-up: x 450, y 300, message 2, icon 1, hold 600
    {1000, 12, 32, 3000, 113},  // sound 113
    {5000, 12, 32, 3200, 800, 250, 3, 2, 600},  // pop-up: x 800, y 250, message 3, icon 2, hold 600
    {2000, 12, 32, 3800, 28, 1, 1},  // caption line 28: "WHAAAAT?? NO WAY!"
    {5000, 12, 32, 4000, 500, 450, 4, 3, 600},  // pop-up: x 500, y 450, message 4, icon 3, hold 600
    {1000, 13, 33, 0, 114},  // sound 114
    {2000, 13, 33, 1100, 29, 1, 1},  // caption line 29: "YOU KNOW I HAVE HIS AUTOGRAPH?"
    {1000, 13, 33, 1900, 115},  // sound 115
    {2000, 13, 33, 3100, 30, 1, 1},  // caption line 30: "YOU'RE NOT SO BAD FOR A HUMAN"
    {2000, 13, 33, 4100, 31, 1, 1},  // caption line 31: "YOU LIKE TENTACLES AND MY BUDDY DAGON..."
    {2000, 13, 33, 5300, 32, 2, 2, 2},  // caption lines 32..33: "BUT DO YOU LIKE" at scale 2; "FIGHTING GAMES...
    {1000, 16, 69, 100, 116},  // sound 116
    {2000, 14, 34, 2000, 34, 1, 1},  // caption line 34: "READY TO GET SMACKED DOWN?"
    {1000, 14, 34, 2600, 141},  // sound 141
    {2000, 14, 34, 6000, 35, 1, 1},  // caption line 35: "WHAT THE HELL WAS THAT?"
    {1000, 14, 34, 8000, 142},  // sound 142
    {1000, 14, 34, 9000, 143},  // sound 143
    {2000, 14, 34, 9700, 36, 1, 1},  // caption line 36: "YOUR MOM"
    {2000, 14, 34, 11000, 37, 1, 1},  // caption line 37: "HA! YOU SUCK"
    {1000, 14, 34, 11700, 144},  // sound 144
};

int PR_timeline_length()
{
    return static_cast<int>(sizeof timeline / sizeof timeline[0]);
}

void PR_push_timeline()
{
    for (const std::initializer_list<int>& row : timeline) PR_push_cue(row);
}
