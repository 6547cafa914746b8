// The show's tentacles: the table of tentacle slots the stages, spawners and
// renderers share, over the tentacle records of ARM.h.
#pragma once
#include "PROJECT.h"
#include "ARM.h"

static_assert(ARM_MAX_TENTACLES == PR_MAX_TENTACLES, "one tentacle record per tentacle slot");

// Null where a slot holds no tentacle. Type-69 actors name their slot in `id`.
extern ARM_tentacle* tentacles[PR_MAX_TENTACLES];

// A new tentacle with its defaults at (x, y) facing arm_angle in `slot`; a
// tentacle already there is freed first. Returns the slot, or -1 when the
// slot is out of range (logged) or every record is in use (the slot is left
// empty; the caller reports it).
int PR_new_tentacle(int slot, float x, float y, float arm_angle);
// The tentacle in `slot` (null when empty); null and logged for a bad slot.
ARM_tentacle* PR_get_tentacle(int slot);
// Frees the tentacle in `slot`, if any; a bad slot is logged.
void PR_free_tentacle(int slot);
void PR_free_all_tentacles();
// Slots that hold a tentacle.
int PR_count_tentacles();

// One frame of a tentacle that an actor carries: base at (x, y), scaled by
// zoom; computed, steered (locked or unwinding), suckered, drawn, waved.
void PR_draw_actor_tentacle(ARM_tentacle* tentacle, float x, float y, float zoom);
// The same frame laid as sprite pieces at the end of `list` instead of
// drawn (ARM_splat_tentacle, no fog): for a tentacle that ARM_can_splat.
void PR_splat_actor_tentacle(ARM_tentacle* tentacle, float x, float y, float zoom, FR_splat_list& list);

// A tentacle the actors are about to draw through PR_draw_actor_tentacle.
struct PR_actor_tentacle {
    ARM_tentacle* tentacle;
    float x, y, zoom;
};
// Computes and steers the listed tentacles, in the order they will be drawn
// (count of them), as PR_draw_actor_tentacle would, and finds which of their
// discs later ones hide on a flat target width x height (ARM_hide_covered).
// PR_draw_actor_tentacle called next for one of them with the same place
// then draws it as worked out, without what is hidden, and waves it. Called
// with no list once the actors are drawn, it forgets what it worked out and
// what it found covered (ARM_covered_cells), so that nothing carries over to
// a later frame.
void PR_prepare_actor_tentacles(const PR_actor_tentacle* list, int count, int width, int height);
