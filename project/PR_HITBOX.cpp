#include "PROJECT.h"

void PR_launch_basic_attack(int, bool) {}
void PR_launch_advanced_attack(int, bool) {}
void PR_set_hitbox(int, float, int, int, int) {}
void PR_set_hitbox_area(int, float, float, float, float) {}
void PR_evaluate_hit(int, int) {}
void PR_launch_player(int, int) {}
void PR_clear_stun(int) {}
void PR_stun_player(int) {}
bool PR_point_in_rect(Vector2 p, Rectangle r)
{
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The fight's hit-box tick.
void check_ingame_movement() {}
