// Lights for the lighting shader pair ("shaders/lighting.vs", "lighting.fs"):
// up to four, uploaded as the shader's "lights[i]" array.
#pragma once
#include "PROJECT.h"

constexpr int PR_MAX_LIGHTS = 4;   // lights the shader holds
constexpr int PR_LIGHT_TABLE = 16; // records in `lights`

enum { LIGHT_DIRECTIONAL = 0, LIGHT_POINT = 1 };

struct Light {
    int type;
    bool enabled;
    Vector3 position;
    Vector3 target;
    Color color;
    int enabledLoc, typeLoc, positionLoc, targetLoc, colorLoc;
};

extern Light lights[PR_LIGHT_TABLE];
extern int lightsCount;

// Registers light number lightsCount in the shader and uploads it; once four
// are registered, returns an all-zero (disabled) light and changes nothing.
Light CreateLight(int type, Vector3 position, Vector3 target, Color color, Shader shader);
// Uploads enabled, type, position, target and colour (channels / 255).
void UpdateLightValues(Shader shader, Light light);
