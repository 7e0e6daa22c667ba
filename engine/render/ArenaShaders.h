#pragma once
// The arena's shader bodies (GlDevice::CreateProgram adds the #version and precision lines). One source for
// GLSL 3.30 core and GLSL ES 3.00.
namespace engine::render::shaders {

// A full-screen triangle from gl_VertexID with a vertical gradient: the sky behind the far wall. The colour is
// made per vertex (the triangle's corners lie off screen, so it is still exact on screen).
inline constexpr const char* kBackgroundVertex = R"(
uniform vec3 uTop;
uniform vec3 uBottom;
out vec3 vColor;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vColor = uBottom + (uTop - uBottom) * (p.y * 0.5);
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

inline constexpr const char* kBackgroundFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Instanced lit meshes: per instance a model matrix (columns in locations 3-6), a colour and a texture offset.
// One source, three programs by the define put before it:
//   CUBE         a numbered cube: light, a highlight on the rounded edges, a rim, darker low down (contact)
//   ENVIRONMENT  floor and walls: light, one-unit tiles on upward faces, walls darker low down
//   SHELL        a booster overlay: its texture over the lit colour, a fresnel sheen; blended
// Light is worked out per vertex: a software rasteriser pays for every value passed on to the pixels, and the
// rounded edges carry enough vertices for the highlight. Only the tiles and the overlay's texture are per pixel.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aExtra;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
#if defined(SHELL)
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vSheen;
#elif defined(ENVIRONMENT)
out vec3 vColor;
out vec3 vTiles;
#else
out vec3 vColor;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Exact for uniform scales and for axis-aligned faces under any scale: all the arena has.
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 v = normalize(uCameraPosition - world.xyz);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) + uLightColor * diffuse;
#if defined(SHELL)
    vUv = aUv + aExtra.xy;
    vColor = aColor;
    vLight = light;
    vSheen = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.25;
#elif defined(ENVIRONMENT)
    vec3 base = aColor.rgb;
    float up = n.y > 0.5 ? 1.0 : 0.0;
    base *= mix(mix(0.86, 1.0, smoothstep(0.0, 0.9, world.y)), 1.0, up);
    vColor = base * light;
    vTiles = vec3(world.x, world.z, up);
#else
    vec3 h = normalize(uLightDirection + v);
    float specular = pow(max(dot(n, h), 0.0), 40.0) * 0.22;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
    float contact = mix(0.78, 1.0, smoothstep(0.0, 0.55, world.y));
    vColor = aColor.rgb * light * contact + vec3(specular + rim);
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
uniform sampler2D uTexture;
out vec4 fragColor;
#if defined(SHELL)
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vSheen;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec3 color = mix(vColor.rgb * vLight, t.rgb * (0.55 + 0.45 * vLight), t.a) + vSheen;
    fragColor = vec4(color * vColor.a, vColor.a);
}
#elif defined(ENVIRONMENT)
in vec3 vColor;
in vec3 vTiles;
float GridLine(float x, float width) {
    float d = abs(fract(x + 0.5) - 0.5);
    return 1.0 - smoothstep(width * 0.5, width * 0.5 + fwidth(x) * 1.2, d);
}
void main() {
    float grid = max(GridLine(vTiles.x, 0.035), GridLine(vTiles.y, 0.035)) * vTiles.z;
    fragColor = vec4(vColor * (1.0 - 0.07 * grid), 1.0);
}
#else
in vec3 vColor;
void main() { fragColor = vec4(vColor, 1.0); }
#endif
)";

// Textured quads with premultiplied colours: sprites, shadows and particles. Labels use the same inputs.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * uUvScale;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vColor * vec4(t.rgb * t.a, t.a);
}
)";

// Signed-distance glyphs: the fill a little bolder than the outline, over a soft dark halo that keeps light
// numbers readable on light cubes. Output premultiplied.
inline constexpr const char* kLabelFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec4 uHalo;
out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d), 1.0e-4);
    float fill = smoothstep(0.46 - w, 0.46 + w, d);
    float halo = smoothstep(0.18, 0.44, d) * uHalo.a;
    float alpha = max(fill, halo);
    vec3 color = mix(uHalo.rgb, vColor.rgb, alpha > 0.0 ? fill / alpha : 0.0);
    fragColor = vec4(color, 1.0) * alpha * vColor.a;
}
)";

// The bare instanced draw the frame benchmark compares against: the cube mesh, flat colour, nothing else.
inline constexpr const char* kBareVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vColor;
void main() {
    vColor = aColor.rgb;
    gl_Position = uViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kBareFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

}  // namespace engine::render::shaders
