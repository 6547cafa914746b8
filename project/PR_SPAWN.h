// Spawners: every actor a scene or the fight needs is made here. Each one
// reserves a slot through PR_spawn_actor, picks the sheet and cell, places the
// actor and gives it the behaviours that move, fade and end it. Each returns
// the slot it made (the last one for a spawner that makes several) or -1 when
// the pool refused; a spawner that makes several stops at the first refusal.
#pragma once

#include "PROJECT.h"

// Reserves and sets up an actor of the given type: sheet, cell size, position,
// frame_x, type, id 1, team 3, active. -1 (logged) for a type below 1, a full
// pool or a type without a sheet.
int PR_spawn_actor(int type, int frame_x, float x, float y, float z);
// Whether `texture` is one of the sheets the actor types are spawned with:
// the archive's own pictures, which do not change once loaded.
bool PR_is_actor_sheet(const Texture2D& texture);

// The fight: the fighters and their effects.
int PR_spawn_investigator(int player);
// The colour of a fighter's respawn rings and dash smoke: red for player 1,
// blue for the other.
Color PR_player_smoke(int who);
int PR_spawn_afterimage(int who, int strength);
int PR_spawn_shield(int who);
void PR_kill_shield(int who);
int PR_spawn_stun_stars(int who);
int PR_spawn_bullet(int who);
int PR_spawn_spark_trail(int who, int mode, int min_str, int max_str, int strength);
int PR_spawn_kick_slam_shower(int who, int impact_mode);
int PR_spawn_death_shower(int who, int direction);
int PR_spawn_grenades(int who, float spam_factor, float damage);
int PR_spawn_grenade_explosion(int who);
int PR_spawn_running_trail(int who);
int PR_spawn_hit_flash(int who, int direction);

// Scene props.
int PR_spawn_ring(float x, float y, float z, Color color);
int PR_spawn_party_beam(int who);
int PR_spawn_rocket();
int PR_spawn_rocket_trail(int who);
int PR_spawn_demon_glyph(float x, float y, float z, float scale);
int PR_spawn_sweat(int p_slot);
int PR_spawn_thumper(float x, float y, float z);
int PR_spawn_kitty(float x, float y, float z);
int PR_spawn_splash(float x, float y, float z);
int PR_spawn_grit(float x, float y, float z);
int PR_spawn_fremen(float x, float y, float z);
int PR_spawn_tentacle_roll(int start, int quantity, float radius);
int PR_spawn_kraken_arms();
int PR_spawn_zorb_arm(int slot, float x, float y);
void PR_spawn_background_squid(int slot, bool edge_only);
int PR_spawn_birb(float x, float y, float z);
int PR_spawn_pedestrian(float x, float y, float z);
void PR_bump_actor_away_from_camera(int who, float distance);
