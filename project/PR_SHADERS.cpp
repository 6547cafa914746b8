#include "PROJECT.h"
#include "rlgl.h"

// ---------------------------------------------------------------------------
// Sources. Every one takes raylib's default inputs and writes finalColor.

#define PR_TEXT_OF(...) #__VA_ARGS__
#define PR_TEXT(...) PR_TEXT_OF(__VA_ARGS__)

#define PR_SHADER_HEAD            \
    "#version 330\n"              \
    "in vec2 fragTexCoord;\n"     \
    "in vec4 fragColor;\n"        \
    "uniform sampler2D texture0;\n" \
    "uniform vec4 colDiffuse;\n"  \
    "out vec4 finalColor;\n"

// The cross blur: nine samples along x and nine along y, the centre counted in both.
#define PR_CROSS_BLUR_WEIGHTS 0.05, 0.09, 0.12, 0.15, 0.16, 0.15, 0.12, 0.09, 0.05
#define PR_SHADER_CROSS_BLUR                                                              \
    "const float blur_w[9] = float[](" PR_TEXT(PR_CROSS_BLUR_WEIGHTS) ");\n"            \
    "vec4 cross_blur(vec2 uv, float step_size) {\n"                                        \
    "    vec4 sum = vec4(0.0);\n"                                                          \
    "    for (int i = 0; i < 9; i++) {\n"                                                  \
    "        float o = float(i - 4) * step_size;\n"                                        \
    "        sum += texture(texture0, uv + vec2(o, 0.0)) * blur_w[i];\n"                   \
    "        sum += texture(texture0, uv + vec2(0.0, o)) * blur_w[i];\n"                   \
    "    }\n"                                                                              \
    "    return sum;\n"                                                                    \
    "}\n"

const char* shader_crt =
    PR_SHADER_HEAD
    "uniform vec2 sizea;\n"
    PR_SHADER_CROSS_BLUR
    "void main() {\n"
    "    vec2 uv = fragTexCoord;\n"
    "    vec2 q = uv * sizea;\n"
    "    vec4 texel = texture(texture0, uv);\n"
    "    int column = int(q.x) % 3;\n"
    "    vec4 masked;\n"
    "    if (column == 0) masked = vec4(texel.r, texel.g * 0.60, texel.b * 0.60, 1.0);\n"
    "    else if (column == 1) masked = vec4(texel.r * 0.50, texel.g, texel.b * 0.50, 1.0);\n"
    "    else masked = vec4(texel.r * 0.50, texel.g * 0.50, texel.b, 1.0);\n"
    "    vec4 c = masked * (cross_blur(uv, 1.0 / 500.0) * 1.50) * colDiffuse * fragColor;\n"
    "    if (mod(q.y, 3.0) < 1.0) c.rgb -= vec3(0.25);\n"
    "    finalColor = c;\n"
    "}\n";

const char* shader_wave =
    PR_SHADER_HEAD
    "uniform float secondes;\n"
    "uniform vec2 size;\n"
    "uniform float freqX;\n"
    "uniform float freqY;\n"
    "uniform float ampX;\n"
    "uniform float ampY;\n"
    "uniform float speedX;\n"
    "uniform float speedY;\n"
    "void main() {\n"
    "    float px = 1.0 / size.x;\n"
    "    float py = 1.0 / size.y;\n"
    "    float aspect = py / px;\n"
    "    float x = fragTexCoord.x + cos(fragTexCoord.y * freqX / (px * 750.0) + secondes * speedX) * ampX * px;\n"
    "    float y = fragTexCoord.y + sin(fragTexCoord.x * freqY * aspect / (py * 750.0) + secondes * speedY) * ampY * py;\n"
    "    finalColor = texture(texture0, vec2(x, y)) * colDiffuse * fragColor;\n"
    "}\n";

// Depth fog laid on while drawing: the drawn colour moved toward the fog's by
// `amount`, its alpha kept. A layer drawn through this looks as it would
// with every later fog fill blended over it, since blending mixes colours
// in proportion and so commutes with the fog's own mix.
const char* shader_depth_fog =
    PR_SHADER_HEAD
    "uniform vec4 fog_color;\n"
    "uniform float amount;\n"
    "void main() {\n"
    "    vec4 c = texture(texture0, fragTexCoord) * colDiffuse * fragColor;\n"
    "    finalColor = vec4(mix(c.rgb, fog_color.rgb, amount), c.a);\n"
    "}\n";

// Only what a draw paints wholly opaque: the rest is discarded, so that a
// draw through it lays in the depth buffer just the pixels it would cover.
const char* shader_opaque_only =
    PR_SHADER_HEAD
    "void main() {\n"
    "    vec4 c = texture(texture0, fragTexCoord) * colDiffuse * fragColor;\n"
    "    if (c.a < 1.0) discard;\n"
    "    finalColor = c;\n"
    "}\n";

const char* shader_mosaic =
    PR_SHADER_HEAD
    "uniform float aspect;\n"
    "uniform float mosaic_size;\n"
    "void main() {\n"
    "    vec2 uv = fragTexCoord;\n"
    "    if (aspect > 1.0) uv.x -= mod(uv.x, mosaic_size / aspect); else uv.x -= mod(uv.x, mosaic_size);\n"
    "    if (aspect < 1.0) uv.y -= mod(uv.y, mosaic_size * aspect); else uv.y -= mod(uv.y, mosaic_size);\n"
    "    finalColor = texture(texture0, uv) * colDiffuse * fragColor;\n"
    "}\n";

const char* shader_chroma =
    PR_SHADER_HEAD
    "uniform float seconds;\n"
    "uniform float strength;\n"
    "void main() {\n"
    "    vec2 uv = fragTexCoord;\n"
    "    float t = seconds;\n"
    "    float s = (1.0 + sin(4.0 * t)) * 0.5;\n"
    "    s *= 1.0 + 0.5 * sin(13.0 * t);\n"
    "    s *= 1.0 + 0.5 * sin(21.0 * t);\n"
    "    s *= 1.0 + 0.5 * sin(31.0 * t);\n"
    "    s = s * s * s * strength;\n"
    "    vec4 centre = texture(texture0, uv);\n"
    "    vec3 c = vec3(texture(texture0, uv + vec2(s, 0.0)).r, centre.g, texture(texture0, uv - vec2(s, 0.0)).b);\n"
    "    finalColor = vec4(c * (1.0 - 0.5 * s), centre.a);\n"
    "}\n";

// The glow: the texture tinted by its own cross blur (nine texels along x and
// nine along y, one texel a step on a 512-texel texture). The blur of a fixed
// texture is the same every frame, so it is worked out once, texel by texel
// (PR_glow_map), and read from texture1 here in one lookup instead of
// eighteen. Its texels' alpha scales the result's: where the texture is clear
// the glow adds nothing over the picture, so nothing is drawn there.
const char* shader_glow =
    PR_SHADER_HEAD
    "uniform sampler2D texture1;\n"
    "uniform vec4 tint;\n"
    "uniform float str;\n"
    "void main() {\n"
    "    vec4 texel = texture(texture0, fragTexCoord);\n"
    "    if (texel.a == 0.0) discard;\n"
    "    vec4 blur = texture(texture1, fragTexCoord) * 1.50;\n"
    "    finalColor = texel * (blur * tint) * colDiffuse * fragColor;\n"
    "}\n";

const char* shader_bloom =
    PR_SHADER_HEAD
    "uniform vec2 sizea = vec2(1280.0, 720.0);\n"
    PR_SHADER_CROSS_BLUR
    "void main() {\n"
    "    vec4 blur = cross_blur(fragTexCoord, 2.0 / 512.0) * 1.50;\n"
    "    finalColor = texture(texture0, fragTexCoord) * blur * colDiffuse * fragColor;\n"
    "}\n";

const char* shader_scroll_xy =
    PR_SHADER_HEAD
    "uniform float offset_x;\n"
    "uniform float offset_y;\n"
    "void main() {\n"
    "    finalColor = texture(texture0, fragTexCoord + vec2(offset_x, offset_y)) * colDiffuse * fragColor;\n"
    "}\n";

const char* shader_v_clip =
    PR_SHADER_HEAD
    "uniform float cutoff;\n"
    "void main() {\n"
    "    if (fragTexCoord.y <= cutoff) discard;\n"
    "    finalColor = texture(texture0, fragTexCoord) * colDiffuse * fragColor;\n"
    "}\n";

const char* shader_blend =
    PR_SHADER_HEAD
    "uniform vec4 tint;\n"
    "uniform float str;\n"
    "void main() {\n"
    "    vec4 texel = texture(texture0, fragTexCoord);\n"
    "    if (texel.a == 0.0) discard;\n"
    "    finalColor = mix(texel, tint, str);\n"
    "}\n";

const char* shader_edge_fade =
    PR_SHADER_HEAD
    "void main() {\n"
    "    float x = gl_FragCoord.x / 1280.0;\n"
    "    float alpha = 1.0;\n"
    "    if (x < 0.10) alpha = x / 0.10;\n"
    "    else if (x > 0.90) alpha = 1.0 - (x - 0.90) / 0.10;\n"
    "    vec4 c = texture(texture0, fragTexCoord) * colDiffuse * fragColor;\n"
    "    finalColor = vec4(c.rgb, c.a * alpha);\n"
    "}\n";

const char* shader_noise_fog =
    PR_SHADER_HEAD
    "uniform float tint_strength;\n"
    "uniform float blend_strength;\n"
    "uniform vec4 tint;\n"
    "uniform float time;\n"
    "float hash(vec2 p) {\n"
    "    vec2 q = 50.0 * fract(p * 0.3183099 + vec2(0.71, 0.113));\n"
    "    return -1.0 + 2.0 * fract(q.x * q.y * (q.x + q.y));\n"
    "}\n"
    "float noise(vec2 p) {\n"
    "    vec2 i = floor(p);\n"
    "    vec2 f = fract(p);\n"
    "    vec2 u = f * f * (3.0 - 2.0 * f);\n"
    "    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),\n"
    "               mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);\n"
    "}\n"
    "void main() {\n"
    "    vec2 uv = fragTexCoord;\n"
    "    vec2 w = (uv + 0.005 * time) * 32.0;\n"
    "    mat2 m = mat2(1.6, 1.2, -1.2, 1.6);\n"
    "    float f = 0.5 * noise(w); w = m * w;\n"
    "    f += 0.25 * noise(w); w = m * w;\n"
    "    f += 0.125 * noise(w); w = m * w;\n"
    "    f += 0.0625 * noise(w);\n"
    "    f = 0.5 + 0.5 * f;\n"
    "    f *= smoothstep(0.0, 0.005, abs(uv.x));\n"
    "    vec4 texel = texture(texture0, uv);\n"
    "    if (texel.a == 0.0) discard;\n"
    "    finalColor = mix(texel, mix(vec4(f, f, f, 1.0), tint, tint_strength), blend_strength) * colDiffuse * fragColor;\n"
    "}\n";

// The bubbles are drawn in two passes. The cell pass writes, for every cell of
// the field that can show, the values that depend on the cell and the time
// alone: its size factor s and its hash o1, which sets where in the cell its
// bubble sits and its colour. The program reads them back and lists, for each
// block of PR_BUBBLE_BLOCK x PR_BUBBLE_BLOCK pixels, the cells whose bubble
// can reach the block, in the order of the sweep below (rows from the
// bottom, each from the left).
const char* shader_bubble_cells =
    PR_SHADER_HEAD
    "uniform vec2 origin;\n"
    "uniform float seconds;\n"
    "void main() {\n"
    "    vec2 c = origin + floor(gl_FragCoord.xy);\n"
    "    vec2 o1 = fract(sin(vec2(dot(c, vec2(17.1, 11.7)), dot(c, vec2(26.5, 83.3)))) * 4378.1);\n"
    "    finalColor = vec4(pow(sin(seconds + 1000.0 * o1.x) + 1.5, 3.0), o1, 0.0);\n"
    "}\n";

// The field itself: for the cell n = floor(x) holding the pixel, each cell
// n + g with g in -8..8 x -8..8 pulls the colour towards its own by
// h = smoothstep(0, 1, 0.5 + 0.5 (m.w - d) / k), d its distance times s and
// k = (0.1 sin(o.x) + 0.1)^1.1. A cell changes m only while d < m.w + k, with
// k below 0.0993 and m.w never above 1, so the cells of a block's list are
// the only ones that can. The offset o lies in 0.075..0.225 on each axis, so
// `near` is never more than the true distance: a cell whose `near` times s
// reaches m.w + 0.1 leaves m exactly as it was and is passed over before o
// is worked out. The lists hold each block's header (first texel, count) at
// the block's index, then two texels a cell: (cell x, cell y, s) and o1.
const char* shader_bubbles =
    PR_SHADER_HEAD
    "uniform vec2 resolution;\n"
    "uniform float seconds;\n"
    "uniform sampler2D lists;\n"
    "uniform int blocks_x;\n"
    "const int LIST_W = " PR_TEXT(PR_BUBBLE_LIST_W) ";\n"
    "const int BLOCK = " PR_TEXT(PR_BUBBLE_BLOCK) ";\n"
    "vec4 list_at(int t) { return texelFetch(lists, ivec2(t % LIST_W, t / LIST_W), 0); }\n"
    "vec3 hsv(vec3 c) {\n"
    "    vec3 rgb = clamp(abs(fract(c.x + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 0.45);\n"
    "    return c.z * mix(vec3(1.0), rgb, c.y);\n"
    "}\n"
    "void main() {\n"
    "    vec2 p = gl_FragCoord.xy / resolution - 0.5;\n"
    "    p.x *= resolution.x / resolution.y;\n"
    "    vec2 x = (sin(seconds) * 2.0 + 13.0) * p;\n"
    "    vec2 n = floor(x);\n"
    "    vec2 f = fract(x);\n"
    "    vec4 m = vec4(0.0, 0.0, 0.0, 1.0);\n"
    "    ivec2 block = ivec2(gl_FragCoord.xy) / BLOCK;\n"
    "    vec4 head = list_at(block.y * blocks_x + block.x);\n"
    "    int first = int(head.x), count = int(head.y);\n"
    "    for (int e = 0; e < count; e++) {\n"
    "        vec4 cell = list_at(first + 2 * e);\n"
    "        vec2 g = cell.xy - n;\n"
    "        if (max(abs(g.x), abs(g.y)) > 8.0) continue;\n"
    "        vec2 near = max(abs(g - f + 0.15) - 0.0751, 0.0);\n"
    "        if (length(near) * cell.z >= m.w + 0.1) continue;\n"
    "        vec2 o1 = list_at(first + 2 * e + 1).xy;\n"
    "        vec2 o = 0.15 + 0.075 * sin(2.0 * seconds + 6.2831 * o1);\n"
    "        float d = length(g - f + o) * cell.z;\n"
    "        vec3 colour = hsv(vec3(o.x, o.y, 0.75));\n"
    "        float h = smoothstep(0.0, 1.0, 0.5 + 0.5 * (m.w - d) / pow(0.1 * sin(o.x) + 0.1, 1.1));\n"
    "        m.w = mix(m.w, 0.15, h);\n"
    "        m.rgb = mix(m.rgb, colour, h);\n"
    "    }\n"
    "    finalColor = colDiffuse * vec4(m.rgb, 1.0);\n"
    "}\n";

// ---------------------------------------------------------------------------
// The shader set and its uniform values.

Shader crt, lighting, fog, edge_fade, wave, glow, scroll, mosaic, v_clip, bloom, blend, bubbles, chroma, depth_fog;
Shader bubble_cells, opaque_only;

int crt_sLoc = -1;
int secondsLoc = -1, freqXLoc = -1, freqYLoc = -1, ampXLoc = -1, ampYLoc = -1, speedXLoc = -1, speedYLoc = -1;
int off_xLoc = -1, off_yLoc = -1;
int mos_mLoc = -1, mos_sLoc = -1;
int blend_tLoc = -1, blend_sLoc = -1;
int glow_tLoc = -1, glow_sLoc = -1;
int v_clip_cLoc = -1;
int fog_tsLoc = -1, fog_bsLoc = -1, fog_timeLoc = -1, fog_tLoc = -1;
int lighting_vLoc = -1, lighting_aLoc = -1;
int bubbles_sLoc = -1, bubbles_rLoc = -1, bubbles_listsLoc = -1, bubbles_blocksLoc = -1;
int bubble_cells_oLoc = -1, bubble_cells_sLoc = -1;
int chroma_sLoc = -1, chroma_rLoc = -1;
int depth_fog_cLoc = -1, depth_fog_aLoc = -1;

float seconds = 0.0f;
Vector2 screenSize = {750.0f, 750.0f};
float s_vars[6] = {28.0f, 28.0f, 32.0f, 2.0f, 0.5f, 4.0f};
float h_vars[6] = {3.0f, 0.0f, 400.0f, 0.0f, 0.0f, 0.0f};
float m_vars[6] = {0.05f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f};
float l_vars[4] = {5.0f, 5.0f, 5.0f, 1.0f};
float glow_str = 0.5f;
Vector4 glow_tint = {2.0f, 1.0f, 1.0f, 1.0f};
float fog_blend_str = 0.85f;
float fog_tint_str = 0.75f;
Vector4 fog_tint = {0.203f, 0.1725f, 0.1254f, 1.0f};
float scroll_vars[2] = {0.0f, 0.0f};
int scroll_ticks = 0;

static Shader build(const char* name, const char* fragment)
{
    const Shader s = LoadShaderFromMemory(nullptr, fragment);
    if (s.id == 0 || s.id == rlGetShaderIdDefault())
        log("[ ERROR ] : Shader %s did not build; it draws as the default shader", name);
    return s;
}

void PR_load_shaders()
{
    crt = build("crt", shader_crt);
    // raylib quietly puts its default stage in place of a file it cannot
    // read, so each file is looked at first; one that is not a regular file
    // (a pipe would stall the read) is left out and named in the log.
    const std::string vs_file = FR_data_file("shaders/lighting.vs"), fs_file = FR_data_file("shaders/lighting.fs");
    const char* stage_file[2] = {vs_file.c_str(), fs_file.c_str()};
    for (const char*& path : stage_file) {
        if (const char* why = FR_regular_file_problem(path, nullptr)) {
            log("[ ERROR ] : Shader file %s not read (%s); lighting uses raylib's default stage in its place",
                path, why);
            path = nullptr;
        }
    }
    lighting = LoadShader(stage_file[0], stage_file[1]);
    if (lighting.id == 0 || lighting.id == rlGetShaderIdDefault())
        log("[ ERROR ] : Shader lighting did not build from %s and %s", vs_file.c_str(), fs_file.c_str());
    fog = build("fog", shader_noise_fog);
    edge_fade = build("edge_fade", shader_edge_fade);
    wave = build("wave", shader_wave);
    glow = build("glow", shader_glow);
    scroll = build("scroll", shader_scroll_xy);
    mosaic = build("mosaic", shader_mosaic);
    v_clip = build("v_clip", shader_v_clip);
    bloom = build("bloom", shader_bloom);
    blend = build("blend", shader_blend);
    bubbles = build("bubbles", shader_bubbles);
    bubble_cells = build("bubble_cells", shader_bubble_cells);
    chroma = build("chroma", shader_chroma);
    depth_fog = build("depth_fog", shader_depth_fog);
    opaque_only = build("opaque_only", shader_opaque_only);

    crt_sLoc = GetShaderLocation(crt, "sizea");
    SetShaderValue(crt, crt_sLoc, FR_flags.screen_size, SHADER_UNIFORM_VEC2);
}

void PR_init_shaders()
{
    secondsLoc = GetShaderLocation(wave, "secondes");
    freqXLoc = GetShaderLocation(wave, "freqX");
    freqYLoc = GetShaderLocation(wave, "freqY");
    ampXLoc = GetShaderLocation(wave, "ampX");
    ampYLoc = GetShaderLocation(wave, "ampY");
    speedXLoc = GetShaderLocation(wave, "speedX");
    speedYLoc = GetShaderLocation(wave, "speedY");
    off_xLoc = GetShaderLocation(scroll, "offset_x");
    off_yLoc = GetShaderLocation(scroll, "offset_y");
    mos_mLoc = GetShaderLocation(mosaic, "mosaic_size");
    mos_sLoc = GetShaderLocation(mosaic, "aspect");
    blend_tLoc = GetShaderLocation(blend, "tint");
    blend_sLoc = GetShaderLocation(blend, "str");
    glow_tLoc = GetShaderLocation(glow, "tint");
    glow_sLoc = GetShaderLocation(glow, "str");
    v_clip_cLoc = GetShaderLocation(v_clip, "cutoff");
    fog_tsLoc = GetShaderLocation(fog, "tint_strength");
    fog_bsLoc = GetShaderLocation(fog, "blend_strength");
    fog_timeLoc = GetShaderLocation(fog, "time");
    fog_tLoc = GetShaderLocation(fog, "tint");
    lighting_vLoc = GetShaderLocation(lighting, "viewPos");
    lighting_aLoc = GetShaderLocation(lighting, "ambient");
    bubbles_sLoc = GetShaderLocation(bubbles, "seconds");
    bubbles_rLoc = GetShaderLocation(bubbles, "resolution");
    bubbles_listsLoc = GetShaderLocation(bubbles, "lists");
    bubbles_blocksLoc = GetShaderLocation(bubbles, "blocks_x");
    bubble_cells_oLoc = GetShaderLocation(bubble_cells, "origin");
    bubble_cells_sLoc = GetShaderLocation(bubble_cells, "seconds");
    chroma_sLoc = GetShaderLocation(chroma, "seconds");
    chroma_rLoc = GetShaderLocation(chroma, "strength");
    depth_fog_cLoc = GetShaderLocation(depth_fog, "fog_color");
    depth_fog_aLoc = GetShaderLocation(depth_fog, "amount");

    SetShaderValue(wave, GetShaderLocation(wave, "size"), &screenSize, SHADER_UNIFORM_VEC2);
    SetShaderValue(bubbles, bubbles_rLoc, &screenSize, SHADER_UNIFORM_VEC2);
    SetShaderValue(mosaic, mos_mLoc, &m_vars[0], SHADER_UNIFORM_FLOAT);
    SetShaderValue(mosaic, mos_sLoc, &FR_flags.aspect_ratio, SHADER_UNIFORM_FLOAT);
    SetShaderValue(lighting, lighting_aLoc, l_vars, SHADER_UNIFORM_VEC4);
}

void PR_set_wave_values(const float* values)
{
    const int locations[6] = {freqXLoc, freqYLoc, ampXLoc, ampYLoc, speedXLoc, speedYLoc};
    for (int k = 0; k < 6; ++k) SetShaderValue(wave, locations[k], &values[k], SHADER_UNIFORM_FLOAT);
}

void PR_update_shaders()
{
    // Once per logic tick: at 60 frames a second this follows real time.
    seconds += FR_flags.delta;

    SetShaderValue(wave, secondsLoc, &seconds, SHADER_UNIFORM_FLOAT);
    PR_set_wave_values(s_vars);

    SetShaderValue(bubbles, bubbles_sLoc, &seconds, SHADER_UNIFORM_FLOAT);

    // The scroll drifts 1/512 of its texture every ten ticks.
    scroll_ticks += 1;
    if (scroll_ticks > 9) {
        scroll_ticks = 0;
        scroll_vars[0] += 0.001953125f;
    }
    SetShaderValue(scroll, off_xLoc, &scroll_vars[0], SHADER_UNIFORM_FLOAT);
    SetShaderValue(scroll, off_yLoc, &scroll_vars[1], SHADER_UNIFORM_FLOAT);

    SetShaderValue(mosaic, mos_mLoc, &m_vars[0], SHADER_UNIFORM_FLOAT);

    SetShaderValue(glow, glow_sLoc, &glow_str, SHADER_UNIFORM_FLOAT);
    SetShaderValue(glow, glow_tLoc, &glow_tint, SHADER_UNIFORM_VEC4);

    SetShaderValue(fog, fog_timeLoc, &seconds, SHADER_UNIFORM_FLOAT);
    SetShaderValue(fog, fog_tsLoc, &fog_tint_str, SHADER_UNIFORM_FLOAT);
    SetShaderValue(fog, fog_bsLoc, &fog_blend_str, SHADER_UNIFORM_FLOAT);
    SetShaderValue(fog, fog_tLoc, &fog_tint, SHADER_UNIFORM_VEC4);

    SetShaderValue(chroma, chroma_sLoc, &seconds, SHADER_UNIFORM_FLOAT);
    SetShaderValue(chroma, chroma_rLoc, &demo_vars.smash_insanity, SHADER_UNIFORM_FLOAT);
}

namespace {

struct GlowMap {
    unsigned source = 0;
    int width = 0, height = 0;
    Texture2D map{};
};

GlowMap glow_map;

}  // namespace

Texture2D PR_glow_map(Texture2D tex)
{
    GlowMap& g = glow_map;
    if (tex.id == 0) return Texture2D{};
    if (g.map.id != 0 && g.source == tex.id && g.width == tex.width && g.height == tex.height) return g.map;
    PR_forget_glow_map();
    Image img = LoadImageFromTexture(tex);
    if (!IsImageValid(img)) return Texture2D{};
    ImageFormat(&img, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    const int W = img.width, H = img.height;
    const unsigned char* px = static_cast<const unsigned char*>(img.data);
    // The weights and the order of the sums as the blur samples them: the
    // texel i - 4 steps along x, then along y, for i = 0..8; the texture
    // repeats at its edges.
    static constexpr float weight[9] = {PR_CROSS_BLUR_WEIGHTS};
    float* sums = static_cast<float*>(MemAlloc(static_cast<unsigned>(sizeof(float) * 4 * W * H)));
    const auto wrap = [](int k, int n) { return (k % n + n) % n; };
    for (int y = 0; y < H; ++y) {
        int rows[9];
        for (int i = 0; i < 9; ++i) rows[i] = wrap(y + i - 4, H);
        for (int x = 0; x < W; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (int i = 0; i < 9; ++i) {
                const unsigned char* a = px + (static_cast<size_t>(y) * W + wrap(x + i - 4, W)) * 4;
                const unsigned char* b = px + (static_cast<size_t>(rows[i]) * W + x) * 4;
                for (int c = 0; c < 4; ++c) {
                    sum[c] += a[c] / 255.0f * weight[i];
                    sum[c] += b[c] / 255.0f * weight[i];
                }
            }
            for (int c = 0; c < 4; ++c) sums[(static_cast<size_t>(y) * W + x) * 4 + c] = sum[c];
        }
    }
    UnloadImage(img);
    Image blurred{sums, W, H, 1, PIXELFORMAT_UNCOMPRESSED_R32G32B32A32};
    g.map = LoadTextureFromImage(blurred);
    UnloadImage(blurred);
    if (g.map.id == 0) return Texture2D{};
    g.source = tex.id;
    g.width = tex.width;
    g.height = tex.height;
    return g.map;
}

void PR_forget_glow_map()
{
    if (glow_map.map.id != 0) UnloadTexture(glow_map.map);
    glow_map = GlowMap{};
}
