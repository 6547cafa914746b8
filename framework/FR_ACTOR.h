// The actor pool: 2048 sprite actors, their per-frame snapshot and the
// back-to-front drawing order. Slot 0 is never handed out.
#pragma once
#include "FRAMEWORK.h"

constexpr int FR_UNSET = -9999;  // unset value of several actor fields

extern FR_actor_struct actors[FR_MAX_ACTORS];
extern FR_actor_struct snapshot[FR_MAX_ACTORS];
extern int sorted[FR_MAX_ACTORS];      // slots in drawing order, -1 = empty entry
extern float sort_val[FR_MAX_ACTORS];  // sort key of the entry at the same index
extern Texture2D placeholder;          // given to every actor on reset

// Allocation. The FR_ pair looks for type 0, the plain pair for inactive slots.
int FR_create_actor();
int FR_get_free_actor();
int spawn_actor(float x, float y, float path_x, float path_y);
int get_free_actor();

void FR_destroy_actor(int slot);
void FR_destroy_actor_type(int type);
void FR_destroy_hitbox(FR_hitbox_struct* hitbox);
void FR_move_actor(int slot, float x, float y, float z);
void FR_move_actor_v(int slot, float x, float y, float z);
void FR_draw_actor_types(int slot);

// Once per drawn frame, after the logic ticks: live actors and timers copied
// for drawing.
void FR_take_snapshot();

// Drawing order of the snapshot: projection hook, keys, sort.
void FR_sort_actors();
void FR_prep_for_sort(int mode);
void FR_quicksort(int low, int high);
void FR_swap_int(int n1, int n2, int index);
// Draws the sorted snapshot through the project's drawing hook: mode 0 the
// world actors, 1 the interface actors, 2 type 666, other values all.
void FR_merge_actors(int mode);
// True when FR_merge_actors(mode) hands this snapshot actor to the drawing
// hook; walking `sorted` with it gives the order the hook will see.
bool FR_merge_selects(const FR_actor_struct& s, int mode);

// A slot number read from an actor's field (follower, owner, tentacle...):
// true when 0 <= value < limit. A bad one is logged once per actor and field
// until the actor is reset. `field` names the field in the log line.
enum FR_ref_kind {
    FR_REF_FOLLOWING = 0,
    FR_REF_ORIENTED,
    FR_REF_OWNER,
    FR_REF_PUPPET,
    FR_REF_TENTACLE,
    FR_REF_INDEX,  // a sub-index stored in behaviour parameters
    FR_REF_KINDS
};
bool FR_valid_ref(int who, int value, int limit, FR_ref_kind kind, const char* field);

// The project's hooks (FR_hooks_struct); all null until the project sets them.
extern FR_hooks_struct FR_hooks;
