#version 330

// Per-pixel lighting: an ambient term plus up to four lights, each either
// directional (type 0: shining from its position toward its target) or a point
// light (type 1: from its position, fading with distance), with a soft specular
// highlight seen from viewPos.

in vec3 fragPosition;
in vec2 fragTexCoord;
in vec4 fragColor;
in vec3 fragNormal;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

#define MAX_LIGHTS 4
#define LIGHT_DIRECTIONAL 0
#define LIGHT_POINT 1

struct Light {
    int enabled;
    int type;
    vec3 position;
    vec3 target;
    vec4 color;
};

uniform Light lights[MAX_LIGHTS];
uniform vec4 ambient;
uniform vec3 viewPos;

out vec4 finalColor;

void main()
{
    vec4 texel = texture(texture0, fragTexCoord);
    vec3 normal = normalize(fragNormal);
    vec3 toView = normalize(viewPos - fragPosition);

    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; i++) {
        // A light that is off is stepped over by a branch round its body, not
        // by continue: the software rasterizer unrolls this loop then, and
        // lights a pixel in about half the time.
        if (lights[i].enabled == 1) {
            vec3 toLight;
            float reach = 1.0;
            if (lights[i].type == LIGHT_DIRECTIONAL) {
                toLight = -normalize(lights[i].target - lights[i].position);
            } else {
                vec3 d = lights[i].position - fragPosition;
                float dist = length(d);
                toLight = d / max(dist, 0.0001);
                reach = 1.0 / (1.0 + 0.0025 * dist * dist);
            }
            float facing = max(dot(normal, toLight), 0.0);
            diffuse += lights[i].color.rgb * facing * reach;
            if (facing > 0.0) {
                vec3 halfway = normalize(toLight + toView);
                // The 16th power by four squarings: far cheaper than pow on a
                // software rasterizer, and the frames come out the same.
                float shine = max(dot(normal, halfway), 0.0);
                shine *= shine;
                shine *= shine;
                shine *= shine;
                shine *= shine;
                specular += lights[i].color.rgb * shine * 0.3 * reach;
            }
        }
    }

    vec4 tint = colDiffuse * fragColor;
    // ambient is given in tenths: (5, 5, 5) lights everything at half strength.
    vec3 lit = texel.rgb * tint.rgb * (diffuse + ambient.rgb / 10.0) + specular;
    finalColor = vec4(lit, texel.a * tint.a);
}
