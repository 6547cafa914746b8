/*
 * Ties light records to a shader's uniforms. CreateLight fills a record, looks up its five uniform
 * locations by indexed name and hands it to UpdateLightValues for the first upload. The record is
 * returned, not stored in the table here, so the caller keeps it and passes it to
 * UpdateLightValues again after changing it.
 */
#include "PROJECT.h"

Light lights[PR_LIGHT_TABLE];
// Next free index, counted across calls whatever shader they pass.
int lightsCount = 0;

Light CreateLight(int type, Vector3 position, Vector3 target, Color color, Shader shader)
{
    Light light{};
    if (lightsCount < 0 || lightsCount >= PR_MAX_LIGHTS) return light;
    light.enabled = true;
    light.type = type;
    light.position = position;
    light.target = target;
    light.color = color;
    char name[32];
    snprintf(name, sizeof name, "lights[%i].enabled", lightsCount);
    // A name the shader lacks gives -1, which OpenGL ignores on upload.
    light.enabledLoc = GetShaderLocation(shader, name);
    snprintf(name, sizeof name, "lights[%i].type", lightsCount);
    light.typeLoc = GetShaderLocation(shader, name);
    snprintf(name, sizeof name, "lights[%i].position", lightsCount);
    light.positionLoc = GetShaderLocation(shader, name);
    snprintf(name, sizeof name, "lights[%i].target", lightsCount);
    light.targetLoc = GetShaderLocation(shader, name);
    snprintf(name, sizeof name, "lights[%i].color", lightsCount);
    light.colorLoc = GetShaderLocation(shader, name);
    UpdateLightValues(shader, light);
    // Advanced last, because the names above are built from the old value.
    lightsCount++;
    return light;
}

void UpdateLightValues(Shader shader, Light light)
{
    // The all-zero record of a light that was never registered points at no
    // uniforms: uploading it would write location 0 of the shader.
    if (light.enabledLoc == 0 && light.typeLoc == 0 && light.positionLoc == 0 && light.targetLoc == 0 &&
        light.colorLoc == 0)
        return;
    // Widened because the upload reads a whole int, not a bool.
    const int enabled = light.enabled ? 1 : 0;
    SetShaderValue(shader, light.enabledLoc, &enabled, SHADER_UNIFORM_INT);
    SetShaderValue(shader, light.typeLoc, &light.type, SHADER_UNIFORM_INT);
    const float position[3] = {light.position.x, light.position.y, light.position.z};
    SetShaderValue(shader, light.positionLoc, position, SHADER_UNIFORM_VEC3);
    const float target[3] = {light.target.x, light.target.y, light.target.z};
    SetShaderValue(shader, light.targetLoc, target, SHADER_UNIFORM_VEC3);
    // Bytes become fractions: 255 gives 1.0, 51 gives 0.2.
    const float color[4] = {light.color.r / 255.0f, light.color.g / 255.0f, light.color.b / 255.0f,
                            light.color.a / 255.0f};
    SetShaderValue(shader, light.colorLoc, color, SHADER_UNIFORM_VEC4);
}
