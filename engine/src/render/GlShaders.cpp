/*
 * Builds the GLSL 330 source text of the renderer's programs as strings; compiling and linking are
 * left to the caller. The surface shader is put together per variant: a version line, then
 * #defines from SurfaceVariant, then a body whose #if blocks leave out what the variant does not
 * use. The other functions return fixed text. Some stages depend on each other: DepthVertex must
 * compute the same position as SurfaceVertex, and PostFragment reads the alpha that
 * SurfaceFragment writes for opaque surfaces as a share of the saturation change.
 */
#include "render/GlShaders.h"

#include "engine/render/Material.h"

namespace gw::render::glsl {

namespace {
// Writes one #define line per feature, with bools as 0 or 1. Features that are off are defined
// too, because GLSL, unlike C, does not take an unknown name in an #if as 0. A new field of
// SurfaceVariant that changes the text needs a line here and its own bits in Key().
std::string Defines(const SurfaceVariant& v) {
    std::string d;
    auto def = [&](const char* name, int value) {
        d += "#define " + std::string(name) + " " + std::to_string(value) + "\n";
    };
    def("MODE", v.mode);
    def("OVERLAYS", v.overlays);
    def("BASEMAP", v.baseMap);
    def("DISSOLVE", v.dissolve);
    def("SHADOWS", v.shadows);
    def("LIGHTSPOT", v.lightSpot);
    def("LOCAL_LIGHTS", v.localLights);
    def("FOG", v.fog);
    def("CUTOFF", v.cutoff);
    def("SURFACE", v.surface);
    return d;
}
}  // namespace

// The vertex and fragment stages of one program need the same variant: with SHADOWS off this stage
// writes a zero vShadowPos, which a fragment stage with SHADOWS on would divide by its zero w.
std::string SurfaceVertex(const SurfaceVariant& variant) {
    // The #version line has to come before the defines, as GLSL allows nothing but blanks and
    // comments ahead of it. A mat4 attribute takes four locations, so aModel fills 4 to 7 and
    // aNormalMatrix starts at 8. gl_Position is invariant and computed in two steps, through
    // world, exactly as in DepthVertex; changing the expression in one place alone would break the
    // equal-depth test.
    return "#version 330 core\n" + Defines(variant) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vObjPos;
out vec4 vShadowPos;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    vWorldPos = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUV = aUV;
    vColor = aColor;
    vObjPos = aPos;
#if SHADOWS
    vShadowPos = uShadowMatrix * world;
#else
    vShadowPos = vec4(0.0);
#endif
    gl_Position = uViewProj * world;
}
)";
}

// Colour is built in a fixed order: dissolve discards first, then base colour, vertex colour, base
// map and eye colour are multiplied, surface detail is applied, overlays are laid on top, and then
// come cutoff, light, emission and fog. The text is made in three pieces, since the overlay lines
// in the middle are generated. Those lines land inside main(), so they rely on the name albedo
// being in scope there.
std::string SurfaceFragment(const SurfaceVariant& variant) {
    // Dissolve noise lies below 1, so the factor 1.02 makes uDissolve 1 remove the whole surface;
    // at 0.5, noise under 0.51 is discarded and the glow fades out at 0.56. With SURFACE on,
    // vertex alpha carries the surface kind as 1 - kind / 16: alpha 0.75 gives kind 4, the
    // chain-link, and alpha 1 gives 0, no detail. Alpha is then reset to uBaseColor's, so that
    // code does not leak into cutoff or blending. uShadowMatrix must map into 0..1, as
    // shadowFactor uses the result directly as texture coordinates and counts points outside as
    // lit.
    std::string s = "#version 330 core\n" + Defines(variant) + R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vObjPos;
in vec4 vShadowPos;
out vec4 fragColor;

uniform vec4 uBaseColor;
uniform sampler2D uBaseMap;
uniform vec4 uBaseMapST;        // xy scale, zw offset
uniform vec4 uEyeColor;
uniform vec4 uOverlayST[8];
uniform sampler2D uOverlay0, uOverlay1, uOverlay2, uOverlay3, uOverlay4, uOverlay5, uOverlay6, uOverlay7;
uniform vec4 uEmission;         // rgb, a: on
uniform vec4 uSpotPos;          // xyz position, w radius
uniform vec4 uSpotColor;        // rgb colour, a falloff
uniform float uDissolve;
uniform float uCutoff;
uniform int uTransparent;
uniform float uKeepColour;     // 1: the screen pass leaves this surface's colour as it is

uniform vec3 uSunDir;           // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uLocalCount;
uniform vec4 uLocalPos[8];      // xyz, w range
uniform vec4 uLocalColor[8];    // rgb * intensity
uniform vec4 uLocalSpot[8];     // xyz direction the light shines, w cos(outer half angle); w < -1: point
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec3 uFogParams;        // start, end, density

vec4 overlay(vec4 base, sampler2D tex, vec4 st) {
    vec4 o = texture(tex, vUV * st.xy + st.zw);
    return vec4(mix(base.rgb, o.rgb, o.a), base.a);
}

#if DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.1, 0.17, 0.13));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif

#if SURFACE
// Cheap 2D value noise: a software rasteriser pays for every call.
float hash2(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float noise2(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash2(i), hash2(i + vec2(1, 0)), u.x),
               mix(hash2(i + vec2(0, 1)), hash2(i + vec2(1, 1)), u.x), u.y);
}
// Fades a fine pattern out where a pixel covers more than a period of it (no shimmer).
float fineFade(vec2 p) {
    vec2 w = fwidth(p);
    return 1.0 - smoothstep(0.35, 0.7, max(w.x, w.y));
}
// The detail of one surface kind as a colour multiplier; chain-link discards its holes.
// SURFACE 3 draws every pattern; 2 keeps one soft blotch per surface and the cheap shapes
// (sandbag seams, ridges, plank joints); 1 only the shapes. A software rasteriser pays for
// every noise call on every pixel.
vec3 surfaceDetail(int kind, vec3 nrm) {
    vec3 an = abs(nrm);
    bool onFloor = an.y > max(an.x, an.z);
    // World-space coordinates on the face: across and up on walls, x/z on floors.
    vec2 p = onFloor ? vWorldPos.xz : (an.x > an.z ? vWorldPos.zy : vWorldPos.xy);
#if SURFACE >= 2
    float coarse = noise2(p * 0.9);
#else
    float coarse = 0.5;
#endif
#if SURFACE >= 3
    float fine = noise2(p * 23.0);
    float ff = fineFade(p * 23.0);
#else
    float fine = 0.5;
    float ff = 0.0;
#endif
    float v = 1.0;
    vec3 tint = vec3(1.0);
    if (kind == 1) {  // concrete: blotches, speckle, rain streaks, dirt at the foot, tie holes
        v = 0.9 + 0.16 * coarse + 0.09 * (fine - 0.5) * ff;
        if (!onFloor) {
#if SURFACE >= 3
            float streak = noise2(vec2(p.x * 5.0, p.y * 0.4 + 3.7));
            v *= 0.86 + 0.14 * streak;
#endif
            v *= mix(0.72, 1.0, smoothstep(0.02, 0.55, vWorldPos.y));
#if SURFACE >= 3
            vec2 cell = (fract(p / vec2(0.75, 0.6) + vec2(0.5, 0.3)) - 0.5) * vec2(0.75, 0.6);
            v *= mix(0.55, 1.0, smoothstep(0.014, 0.022, length(cell)) * ff + (1.0 - ff));
#endif
        }
    } else if (kind == 2) {  // asphalt: grain, worn patches, a network of cracks
        v = 0.86 + 0.2 * coarse + 0.16 * (fine - 0.5) * ff;
#if SURFACE >= 3
        float crack = abs(noise2(p * 0.55 + 11.0) - 0.5);
        float cw = fwidth(crack);
        v *= mix(0.55, 1.0, smoothstep(0.004, 0.012 + cw, crack + cw * 0.5));
#endif
    } else if (kind == 3) {  // sandbags: stuffed, darker in the seams, a coarse weave
        vec2 e = min(vUV, 1.0 - vUV);
        float pillow = smoothstep(0.0, 0.3, min(e.x, e.y));
        v = (0.68 + 0.32 * pillow) * (0.92 + 0.12 * coarse);
#if SURFACE >= 3
        float weave = sin(p.x * 300.0) * sin(p.y * 300.0);
        v *= 1.0 + 0.05 * weave * fineFade(p * 48.0);
#endif
    } else if (kind == 4) {  // chain-link: wires 3 mm thick on a 6 cm diamond
        vec2 d = vec2(p.x + p.y, p.x - p.y) * (1.0 / 0.085);
        vec2 fw = fwidth(d);
        float foot = max(fw.x, fw.y);
        if (foot > 0.45) {
            // Too far to draw single wires: a fine regular diamond of pixels, about the
            // wires' coverage, that does not crawl as the view moves.
            vec2 px = floor(gl_FragCoord.xy);
            if (mod(px.x + px.y, 5.0) > 0.5 && mod(px.x - px.y, 5.0) > 0.5) discard;
        } else {
            vec2 f = abs(fract(d) - 0.5);
            float dist = 0.5 - max(f.x, f.y);
            if (dist > 0.035 + foot * 0.6) discard;
        }
        v = 0.85 + 0.3 * fine;
    } else if (kind == 5) {  // gravel
        v = 0.86 + 0.14 * coarse + 0.3 * (fine - 0.5) * ff;
    } else if (kind == 6) {  // grass: patches, greener and drier
#if SURFACE >= 3
        float dry = noise2(p * 0.12 + 5.0);
#else
        float dry = coarse;
#endif
        v = 0.85 + 0.25 * coarse + 0.1 * (fine - 0.5) * ff;
        tint = mix(vec3(0.92, 1.04, 0.9), vec3(1.12, 1.04, 0.82), dry);
    } else if (kind == 7) {  // trodden dirt
        v = 0.82 + 0.26 * coarse + 0.14 * (fine - 0.5) * ff;
    } else if (kind == 8) {  // corrugated sheet: ridges 7.6 cm apart, rust coming through
        float ridge = sin(p.x * 82.7);
        v = 0.86 + 0.14 * ridge * fineFade(p * 13.0);
        tint = mix(vec3(1.0), vec3(1.15, 0.88, 0.72), smoothstep(0.45, 0.8, coarse));
    } else if (kind == 9) {  // planks: grain and joints 15 cm apart
        float plank = fract(p.y / 0.15);
#if SURFACE >= 3
        float grain = noise2(vec2(p.x * 1.5, p.y * 40.0));
        float pf = ff;
#else
        float grain = 0.5;
        float pf = fineFade(vec2(p.y / 0.15));
#endif
        v = (0.9 + 0.1 * grain) *
            mix(0.7, 1.0, smoothstep(0.0, 0.06, min(plank, 1.0 - plank)) * pf + (1.0 - pf));
    }
    return tint * v;
}
#endif

#if SHADOWS
float shadowFactor(vec3 n) {
    vec3 p = vShadowPos.xyz / vShadowPos.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, uSunDir), 0.0, 1.0);
    p.z -= 0.0015 + 0.004 * slope;
    // Four bilinear-compared taps: a soft 3 x 3 texel footprint.
    vec2 o = vec2(0.5 * uShadowTexel);
    float sum = texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), p.z))
              + texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), p.z));
    return sum * 0.25;
}
#endif

void main() {
    float edge = 0.0;
#if DISSOLVE
    float n = noise(vObjPos * 9.0) * 0.7 + noise(vObjPos * 23.0) * 0.3;
    if (n < uDissolve * 1.02) discard;
    edge = 1.0 - smoothstep(0.0, 0.06, n - uDissolve);
#endif
    vec4 albedo = uBaseColor * vColor;
#if BASEMAP
    albedo *= texture(uBaseMap, vUV * uBaseMapST.xy + uBaseMapST.zw);
#endif
    albedo.rgb *= uEyeColor.rgb;
#if SURFACE
    int surfaceKind = int(floor((1.0 - vColor.a) * 16.0 + 0.5));
    albedo.a = uBaseColor.a;
    if (surfaceKind > 0) albedo.rgb *= surfaceDetail(surfaceKind, normalize(vNormal));
#endif
)";
    // Overlays are unrolled here into one line per layer, since GLSL 330 cannot pick a sampler
    // with a loop variable. Two layers give a call with uOverlay0 and then one with uOverlay1, so
    // later layers cover earlier ones. The shader declares eight samplers and eight uOverlayST
    // entries; kMaxOverlays must not go beyond that without adding more.
    for (int i = 0; i < variant.overlays && i < Material::kMaxOverlays; ++i) {
        std::string k = std::to_string(i);
        // overlay() mixes only rgb by the layer's own alpha and keeps the base alpha, so a layer
        // cannot change what the cutoff discards.
        s += "    albedo = overlay(albedo, uOverlay" + k + ", uOverlayST[" + k + "]);\n";
    }
    // MODE 2 skips light but still gets emission and fog; local lights need MODE 0, while the
    // light spot also works in MODE 1. Local light fades as (1 - d² / range²)², so at half the
    // range 0.5625 is left. A spot with outer cosine 0.6 reaches full strength at 0.7, a quarter
    // of the way to 1. In the fog f is the share of surface colour kept: linear fog from 10 to 50
    // keeps 0.75 at distance 20.
    s += R"(
#if CUTOFF
    if (albedo.a < uCutoff) discard;
#endif
#if MODE == 2
    vec3 color = albedo.rgb;
#else
    vec3 nrm = normalize(vNormal);
    if (!gl_FrontFacing) nrm = -nrm;
    vec3 light = uAmbient * (0.8 + 0.2 * nrm.y);
    float sun = max(dot(nrm, uSunDir), 0.0);
#if SHADOWS
    sun *= shadowFactor(nrm);
#endif
    light += uSunColor * sun;
#if MODE == 0 && LOCAL_LIGHTS
    for (int i = 0; i < 8; ++i) {
        if (i >= uLocalCount) break;
        vec3 toLight = uLocalPos[i].xyz - vWorldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float range = uLocalPos[i].w;
        float r = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
        float atten = r * r;
        if (uLocalSpot[i].w >= -1.0) {
            float cd = dot(-l, normalize(uLocalSpot[i].xyz));
            float outer = uLocalSpot[i].w;
            float inner = mix(outer, 1.0, 0.25);
            atten *= smoothstep(outer, inner, cd);
        }
        light += uLocalColor[i].rgb * max(dot(nrm, l), 0.0) * atten;
    }
#endif
#if LIGHTSPOT
    float d = distance(vWorldPos, uSpotPos.xyz);
    light += uSpotColor.rgb * pow(clamp(1.0 - d / uSpotPos.w, 0.0, 1.0), max(uSpotColor.a, 0.01));
#endif
    vec3 color = albedo.rgb * light;
#endif
    color += uEmission.rgb * uEmission.a;
    color += vec3(0.55, 0.35, 1.0) * edge * 2.0;
#if FOG
    float fd = distance(vWorldPos, uCameraPos);
#if FOG == 1
    float f = clamp((uFogParams.y - fd) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#else
    float f = exp(-uFogParams.z * fd);
#endif
    color = mix(uFogColor.rgb, color, f);
#endif
    // Opaque surfaces write in alpha how much of the screen's saturation change they take.
    fragColor = vec4(color, uTransparent != 0 ? albedo.a : 1.0 - uKeepColour);
}
)";
    return s;
}

// Uses the same locations for aPos and aModel as SurfaceVertex, so the same vertex and instance
// layout can feed this pass. It has no invariant position because it multiplies the two matrices
// first, which may round differently from SurfaceVertex; do not use it for a pass that needs equal
// depths.
std::string ShadowVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
)";
}

// Both the invariant qualifier and the two-step product through world are needed here. Folding
// them into one matrix product, as ShadowVertex does, could change the last bits of depth and make
// surfaces fail against their own prepass.
std::string DepthVertex() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
invariant gl_Position;
void main() {
    vec4 world = aModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
}
)";
}

// Depth is written by the fixed pipeline, so main() has nothing to do. It also discards nothing:
// holes that SurfaceFragment cuts by cutoff, dissolve or chain-link are solid in a pass that uses
// this stage.
std::string ShadowFragment() {
    return R"(#version 330 core
void main() {}
)";
}

// Needs no vertex buffer: draw three vertices and the corners come from gl_VertexID. Ids 0, 1 and
// 2 give p = (0,0), (2,0) and (0,2), which become clip positions (-1,-1), (3,-1) and (-1,3). The
// triangle overshoots the screen, and on its visible part vUV runs from 0 to 1. With atFar, z
// equals w, which is the far plane; against a depth buffer cleared to 1 the test must therefore
// accept equal depth.
std::string FullscreenVertex(bool atFar) {
    return std::string(R"(#version 330 core
out vec2 vUV;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUV = p;
)") +
           (atFar ? "    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);\n"
                  : "    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n") +
           "}\n";
}

// Finds the view ray of a pixel by taking its near and far points back to world space and
// subtracting them after the divide by w, so uInvViewProj must be the inverse of the matrix the
// scene was drawn with.
std::string SkyFragment() {
    // Fog is mixed into the horizon before the two halves are chosen, so they meet without a seam
    // at up = 0. Above, the power 0.6 moves quickly towards the zenith colour: up 0.5 already
    // takes about 0.66 of it. Below, the colour darkens to 0.55 of the horizon and stays there
    // from up = -1/3 down.
    return R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec4 uFogColor;   // a: blend of the fog colour into the horizon
void main() {
    vec4 a = uInvViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 horizon = mix(uHorizon, uFogColor.rgb, uFogColor.a);
    vec3 c = up >= 0.0 ? mix(horizon, uZenith, pow(up, 0.6)) : mix(horizon, horizon * 0.55, clamp(-up * 3.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
}
)";
}

// The order matters: exposure in stops, contrast around 0.5, filter, saturation, and a clamp only
// at the end, so values above 1 survive until then.
std::string PostFragment() {
    // Exposure 1 doubles the colour. Contrast 20 scales the distance from 0.5 by 1.2, so 0.8
    // becomes 0.86. Saturation -100 turns a pixel with scene alpha 1 grey, while alpha 0 makes the
    // factor 1 and leaves its saturation alone. The scene target thus needs an alpha channel, and
    // blending into it also changes this share.
    return R"(#version 330 core
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uScene;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uFilter;
void main() {
    vec4 scene = texture(uScene, vUV);
    vec3 c = scene.rgb;
    c *= exp2(uExposure);
    c = (c - 0.5) * (uContrast / 100.0 + 1.0) + 0.5;
    c *= uFilter;
    float luma = dot(c, vec3(0.2126729, 0.7151522, 0.0721750));
    // Alpha: the share of the saturation change this pixel takes (blood and fire keep theirs).
    c = vec3(luma) + (uSaturation * scene.a / 100.0 + 1.0) * (c - vec3(luma));
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}

// Positions are 2D and uProj takes them to clip space. Dear ImGui packs a colour into four bytes,
// so that attribute has to be set up as normalised for aColor to arrive as 0..1.
std::string UiVertex() {
    return R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
}

// Colour is always multiplied by a texel, so plain shapes must point their UV at a white one, as
// Dear ImGui's font atlas provides.
std::string UiFragment() {
    return R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUV); }
)";
}

}  // namespace gw::render::glsl
