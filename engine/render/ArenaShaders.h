#pragma once
// The arena's shader bodies (GlDevice adds the #version and precision lines).
namespace engine::render::shaders {

// The arena draws with two programs, one for what is solid and one for what is blended over it, sharing one
// vertex shader (SharedVertexPrograms). A software rasteriser compiles a shader once per program and draw
// state, and every compile holds up the first frame by tens of milliseconds, longer the more code and the more
// branches it has: so each program serves several kinds of surface, chosen by uniform weights rather than
// branches, and all arena textures are sampled the same way. The sources go to GLSL 3.30 core and GLSL ES 3.00
// alike (and to their separate-stage versions).
//
// Light is worked out per vertex: a software rasteriser pays for every value passed on to the pixels, and
// rounded edges carry enough vertices for the highlight. Only the floor tiles and the textures are per pixel.
// The surfaces are the look's shadings (MeshShading), the flat quads and the sky.

// The vertex shader of both programs: the mesh and instance inputs of InstancedMesh (per instance a model
// matrix in locations 3-6, a colour and extra values), the camera and the light. uSolid is 1 for the solid
// program and 0 for the blended one.
//   Solid, uGlossy 1  glossy meshes: light, a highlight on rounded edges, a rim, darker low down (contact)
//   Solid, uGlossy 0  matte meshes, boxes and planes: light, one-unit tiles on upward faces, other faces
//                     darker low down. An instance with extra.w = 1 is the sky instead: the plane pinned to the
//                     far plane over the whole screen, a vertical gradient, so it fills only what the arena
//                     left empty.
//   Blended           the instance's colour as it is; the light and a fresnel sheen for overlay meshes
//                     (uSurface.z, see kBlendedFragment); extra holds a texture rectangle, xy its origin and zw
//                     its size, which uUvScale turns into texture widths (glyph rectangles are in atlas pixels).
inline constexpr const char* kArenaVertex = R"(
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
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uSolid;
uniform float uGlossy;
uniform vec2 uUvScale;
uniform vec3 uSurface;
out vec4 vColor;
out vec3 vTiles;
out vec2 vUv;
out vec3 vLight;
out float vSheen;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Exact for uniform scales and for axis-aligned faces under any scale: all the arena has.
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 v = normalize(uCameraPosition - world.xyz);
    // Sky and ground ambient by how much the surface faces up, plus the light's diffuse share.
    vec3 light = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y) + uLightColor * max(dot(n, uLightDirection), 0.0);
    // Powers by multiplication: a software rasteriser builds pow() from exp2 and log2, more code to compile.
    float facing = 1.0 - max(dot(n, v), 0.0);
    float fresnel = facing * facing * facing;

    vec3 h = normalize(uLightDirection + v);
    float s5 = max(dot(n, h), 0.0);
    s5 = s5 * s5 * s5 * s5 * s5;
    float s20 = s5 * s5;
    s20 = s20 * s20;
    float specular = s20 * s20 * 0.22;  // the 40th power
    float contact = mix(0.78, 1.0, smoothstep(0.0, 0.55, world.y));
    vec3 glossy = aColor.rgb * light * contact + vec3(specular + fresnel * 0.12);

    float up = n.y > 0.5 ? 1.0 : 0.0;
    vec3 matte = aColor.rgb * mix(mix(0.86, 1.0, smoothstep(0.0, 0.9, world.y)), 1.0, up) * light;

    float sky = aExtra.w * uSolid;
    vec2 screen = aPosition.xz * 2.0;
    vec3 gradient = uSkyBottom + (uSkyTop - uSkyBottom) * ((screen.y + 1.0) * 0.25);

    vColor = mix(aColor, vec4(mix(mix(matte, glossy, uGlossy), gradient, sky), 1.0), uSolid);
    vTiles = vec3(world.x, world.z, up * (1.0 - uGlossy) * (1.0 - sky));
    vUv = (aExtra.xy + aUv * aExtra.zw) * uUvScale;
    vLight = mix(vec3(1.0), light, uSurface.z);
    vSheen = fresnel * 0.25 * uSurface.z;
    gl_Position = mix(uViewProjection * world, vec4(screen, 1.0, 1.0), sky);
}
)";

// What both fragment shaders start with: every output of kArenaVertex.
inline constexpr const char* kArenaFragmentInputs = R"(
in vec4 vColor;
in vec3 vTiles;
in vec2 vUv;
in vec3 vLight;
in float vSheen;
)";

inline constexpr const char* kSolidFragment = R"(
out vec4 fragColor;
float GridLine(float x, float width) {
    float d = abs(fract(x + 0.5) - 0.5);
    return 1.0 - smoothstep(width * 0.5, width * 0.5 + fwidth(x) * 1.2, d);
}
void main() {
    float grid = max(GridLine(vTiles.x, 0.035), GridLine(vTiles.y, 0.035)) * vTiles.z;
    fragColor = vec4(vColor.rgb * (1.0 - 0.07 * grid), 1.0);
}
)";

// What is blended over the solid arena, premultiplied: the overlay meshes and flat quads (floor sprites,
// shadows, particles, glyphs: instances of the unit plane, see QuadInstance).
// uSurface weighs the three looks, one of them 1:
//   x  sprites, shadows and particles: the texture tinted by the colour
//   y  labels: signed-distance glyphs, the fill a little bolder than the outline, over a soft dark halo that
//      keeps light text readable on light surfaces
//   z  overlay meshes: the texture (scrolled by extra.xy) over the lit colour, a fresnel sheen
inline constexpr const char* kBlendedFragment = R"(
uniform sampler2D uTexture;
uniform vec4 uHalo;
uniform vec3 uSurface;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 sprite = vColor * vec4(t.rgb * t.a, t.a);

    float d = t.r;
    float w = max(fwidth(d), 1.0e-4);
    float fill = smoothstep(0.46 - w, 0.46 + w, d);
    float halo = smoothstep(0.18, 0.44, d) * uHalo.a;
    float alpha = max(fill, halo);
    vec3 glyph = mix(uHalo.rgb, vColor.rgb, fill / max(alpha, 1.0e-4));
    vec4 label = vec4(glyph, 1.0) * alpha * vColor.a;

    vec3 lit = mix(vColor.rgb * vLight, t.rgb * (0.55 + 0.45 * vLight), t.a) + vSheen;
    vec4 overlay = vec4(lit * vColor.a, vColor.a);

    fragColor = sprite * uSurface.x + label * uSurface.y + overlay * uSurface.z;
}
)";

// The bare instanced draw the frame benchmark compares against: one mesh, flat colour, nothing else.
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
