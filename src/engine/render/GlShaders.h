#pragma once
// The renderer's GLSL 3.30 programs. Light and fog are worked out per vertex
// wherever the look allows it: a software rasteriser (Mesa's llvmpipe) then
// spends next to nothing per pixel.
//   vertex-lit mesh:  meshes with normals, one side; optionally textured or
//                     outlined (the outline is worked out per pixel); also
//                     untextured tubes, their vertices placed on their rings
//   pixel-lit mesh:   meshes without normals (flat, from the triangles) or
//                     drawn double-sided
//   unlit:            ribbons of lines and trails, billboards
//   sky:              one triangle over the whole screen, its colour
//                     blending from the top to the bottom in the vertices
//   interface:        screen-pixel quads; textured, or plain (no texture
//                     read at all)

namespace engine::gl_shaders {

// The first line of every program; a variant adds its #defines after it.
inline constexpr const char* kVersion = "#version 330 core\n";

// Distance fog, as RenderSettings::FogFactor: how much of the own colour is left.
inline constexpr const char* kFog = R"(
uniform vec3 u_eye;
uniform int u_fogMode;  // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 u_fogColor;
uniform vec3 u_fogParams;  // start, end, density
float fogFactor(vec3 world) {
    if (u_fogMode == 0) return 1.0;
    float d = length(world - u_eye);
    float f;
    if (u_fogMode == 1) {
        float span = u_fogParams.y - u_fogParams.x;
        f = abs(span) < 1e-6 ? (d < u_fogParams.y ? 1.0 : 0.0) : (u_fogParams.y - d) / span;
    } else if (u_fogMode == 2) {
        f = exp(-u_fogParams.z * d);
    } else {
        float k = u_fogParams.z * d;
        f = exp(-k * k);
    }
    return clamp(f, 0.0, 1.0);
}
)";

// Ambient plus up to four directional lights, soft: each wraps a little past
// the side it faces.
inline constexpr const char* kLight = R"(
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec3 u_lightDirection[4];
uniform vec3 u_lightColor[4];
vec3 lightAt(vec3 n) {
    vec3 light = u_ambient;
    for (int i = 0; i < u_lightCount; ++i) {
        float d = dot(n, -u_lightDirection[i]);
        light += u_lightColor[i] * max((d + 0.5) / 1.5, 0.0);
    }
    return light;
}
)";

inline constexpr const char* kVertexLitVertex = R"(
#ifdef TUBE
// A tube's vertex sits on its ring (TubeRings): four texels a ring in
// u_rings, the centre and radius, the normal, the direction, the colour.
layout(location = 0) in vec3 a_offset;  // from the centre, in radii, along normal, binormal, direction
layout(location = 1) in vec3 a_normal;  // in the same frame
layout(location = 4) in float a_ring;
uniform samplerBuffer u_rings;
#else
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#endif
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_color;
out vec4 v_color;
#ifdef TEXTURED
out vec2 v_uv;
out float v_fog;
#endif
#ifdef OUTLINE
out float v_fog;
out vec3 v_world;
out vec3 v_normal;
#endif
void main() {
#ifdef TUBE
    int ring = int(a_ring) * 4;
    vec4 centre = texelFetch(u_rings, ring);
    vec3 n = texelFetch(u_rings, ring + 1).xyz;
    vec3 d = texelFetch(u_rings, ring + 2).xyz;
    vec3 b = cross(d, n);
    vec3 position = centre.xyz + (n * a_offset.x + b * a_offset.y + d * a_offset.z) * centre.w;
    vec3 vertexNormal = n * a_normal.x + b * a_normal.y + d * a_normal.z;
    vec4 vertexColor = texelFetch(u_rings, ring + 3);
#else
    vec3 position = a_position;
    vec3 vertexNormal = a_normal;
    vec4 vertexColor = a_color;
#endif
    vec4 world = u_model * vec4(position, 1.0);
    vec4 base = u_color * vertexColor;
    vec3 normal = normalize(u_normalMatrix * vertexNormal);
    vec3 lit = base.rgb * lightAt(normal);
#ifdef TEXTURED
    v_color = vec4(lit, base.a);
    v_uv = a_uv;
    v_fog = fogFactor(world.xyz);
#elif defined(OUTLINE)
    v_color = vec4(lit, base.a);
    v_fog = fogFactor(world.xyz);
    v_world = world.xyz;
    v_normal = normal;
#else
    v_color = vec4(mix(u_fogColor, lit, fogFactor(world.xyz)), base.a);
#endif
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kVertexLitFragment = R"(
in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
in float v_fog;
uniform sampler2D u_texture;
uniform vec3 u_fogColor;
#endif
#ifdef OUTLINE
in float v_fog;
in vec3 v_world;
in vec3 v_normal;
uniform vec3 u_fogColor;
uniform vec3 u_eye;
uniform vec2 u_outline;  // share of the apparent width, shade of the colour
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = v_color * texture(u_texture, v_uv);
    fragColor = vec4(mix(u_fogColor, c.rgb, v_fog), c.a);
#elif defined(OUTLINE)
    // How far out from the middle of the silhouette this point is seen: 0
    // facing the eye, 1 at the edge (for a round tube, the share of its
    // apparent radius).
    float facing = dot(normalize(v_normal), normalize(u_eye - v_world));
    float side = sqrt(max(1.0 - facing * facing, 0.0));
    float edge = 1.0 - u_outline.x;
    float soft = max(fwidth(side), 1e-3);
    float ink = smoothstep(edge - soft, edge + soft, side);
    vec3 c = v_color.rgb * mix(1.0, u_outline.y, ink);
    fragColor = vec4(mix(u_fogColor, c, v_fog), v_color.a);
#else
    fragColor = v_color;
#endif
}
)";

inline constexpr const char* kPixelLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kPixelLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform bool u_flatNormals;
out vec4 fragColor;
void main() {
    vec3 n;
    if (u_flatNormals) {
        // The face's own normal, always towards the viewer.
        n = normalize(cross(dFdy(v_world), dFdx(v_world)));
    } else {
        n = normalize(v_normal);
        if (!gl_FrontFacing) n = -n;
    }
    vec4 base = u_color * v_color * texture(u_texture, v_uv);
    fragColor = vec4(mix(u_fogColor, base.rgb * lightAt(n), fogFactor(v_world)), base.a);
}
)";

inline constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec4 v_color;
void main() {
    v_color = vec4(mix(u_fogColor, a_color.rgb, fogFactor(a_position)), a_color.a);
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(
in vec4 v_color;
out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

// Corners (-1, -1), (3, -1) and (-1, 3): the screen is the triangle's lower
// left quarter, where the colour goes straight from the bottom to the top.
inline constexpr const char* kSkyVertex = R"(
uniform vec4 u_top;
uniform vec4 u_bottom;
out vec4 v_color;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    v_color = mix(u_bottom, u_top, (p.y + 1.0) * 0.5);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// With TEXTURED, the colour times the bound image; without, the colour
// alone and no texture read.
inline constexpr const char* kUiFragment = R"(
in vec4 v_color;
out vec4 fragColor;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
void main() {
#ifdef TEXTURED
    fragColor = v_color * texture(u_texture, v_uv);
#else
    fragColor = v_color;
#endif
}
)";

}  // namespace engine::gl_shaders
