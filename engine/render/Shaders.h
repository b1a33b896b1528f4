#pragma once

// GLSL ES 3.00 sources of the renderer's programs. Only what phones with ES 3.0 have.
namespace eng::shaders {

// Meshes, instanced: attributes 4..7 hold each instance's model matrix and 8..10 its normal matrix.
// Particles and lines use the same program with constant identity matrices.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uMainST;
uniform vec4 uBumpST;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec2 vBumpUv;
#ifdef VERTEX_LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vLight;
#ifdef TWO_SIDED
out vec3 vLightBack;
#endif
vec3 lightFor(vec3 n) {
    return mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, uLightDir), 0.0);
}
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
#ifdef VERTEX_LIT
    vec3 n = normalize(vNormal);
    vLight = lightFor(n);
#ifdef TWO_SIDED
    vLightBack = lightFor(-n);
#endif
#endif
    vColor = aColor;
    vUv = aUv * uMainST.xy + uMainST.zw;
    vBumpUv = aUv * uBumpST.xy + uBumpST.zw;
    gl_Position = uViewProj * world;
}
)";

// The fragment program is built once per set of features a material uses (TEXTURED, ALPHA_TEST, LIT,
// BUMP, VERTEX_LIT with TWO_SIDED, VERTEX_COLORS, FOG_MODE 0..3 for none, linear, exp and exp2): a software
// rasteriser runs both sides of a branch, and a program without `discard` lets it reject hidden pixels before
// shading them.
inline constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
#ifndef FOG_MODE
#define FOG_MODE 0
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec2 vBumpUv;
#ifdef VERTEX_LIT
in vec3 vLight;
#ifdef TWO_SIDED
in vec3 vLightBack;
#endif
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform float uBumpScale;
uniform float uAlphaCutoff;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;    // towards the light
uniform vec3 uLightColor;  // colour times intensity; zero without a directional light
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz, range
uniform vec4 uPointColor[4]; // rgb radiance
uniform vec4 uSpotDir[4];    // xyz direction, w cos of the half angle (-2 for a point light)
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // start, end, density
out vec4 fragColor;

#ifdef BUMP
vec3 bumped(vec3 n) {
    vec3 m = texture(uBumpMap, vBumpUv).xyz * 2.0 - 1.0;
    m.xy *= uBumpScale;
    // Tangent frame from screen-space derivatives: no tangents needed in the mesh.
    vec3 dp1 = dFdx(vWorld), dp2 = dFdy(vWorld);
    vec2 duv1 = dFdx(vBumpUv), duv2 = dFdy(vBumpUv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float len = max(dot(t, t), dot(b, b));
    if (len < 1e-12) return n;
    float inv = inversesqrt(len);
    return normalize(mat3(t * inv, b * inv, n) * m);
}
#endif

void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
#ifdef VERTEX_COLORS
    base *= vColor;
#endif
#ifdef ALPHA_TEST
    if (base.a < uAlphaCutoff) discard;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
#ifdef VERTEX_LIT
    vec3 light = vLight; // one normal a triangle: the corners' light is every pixel's
#ifdef TWO_SIDED
    if (!gl_FrontFacing) light = vLightBack;
#endif
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef BUMP
    n = bumped(n);
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    light += uLightColor * max(dot(n, uLightDir), 0.0);
#endif
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
#ifdef VERTEX_LIT
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
#endif
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float k = clamp(1.0 - (dist * dist) / (uPointPos[i].w * uPointPos[i].w), 0.0, 1.0);
        k *= k;
        if (uSpotDir[i].w > -1.5) {
            float c = dot(-l, uSpotDir[i].xyz);
            k *= smoothstep(uSpotDir[i].w, mix(uSpotDir[i].w, 1.0, 0.2), c);
        }
        light += uPointColor[i].rgb * k * max(dot(n, l), 0.0);
    }
    rgb *= light;
#endif
    rgb += uEmission;
#if FOG_MODE != 0
    float dist = length(vWorld - uCameraPos);
#if FOG_MODE == 1
    float f = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    float f = exp(-uFogParams.z * dist);
#else
    float f = exp(-(uFogParams.z * dist) * (uFogParams.z * dist));
#endif
    rgb = mix(uFogColor, rgb, f);
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// A full-screen triangle; uv covers 0..1 over the viewport.
inline constexpr const char* kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sky's full-screen triangle, on the far plane: drawn after the opaque things, it shades only the
// pixels they left uncovered. The view ray is unprojected per corner: across the far plane the homogeneous
// point is linear on screen and its w the same everywhere, so the unnormalised ray interpolates exactly.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz - uCameraPos * far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Shaded for every uncovered pixel, so kept lean: one pow, and the integer powers as products.
inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;     // cos of the disc's angular radius
uniform int uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    bool up = h >= 0.0;
    vec3 sky = mix(uHorizon, up ? uZenith : uGround, pow(abs(h), up ? 0.6 : 0.4));
    float s = dot(dir, uSunDir);
    float g = max(s, 0.0), g2 = g * g, g4 = g2 * g2, g8 = g4 * g4;
    sky += uSunColor * 0.35 * (g8 * g8 * g8);                                // glow
    sky = mix(sky, uSunColor * 1.6, smoothstep(uSunCos - 0.0004, uSunCos + 0.0004, s) * step(0.0, h + 0.02));
    if (uFog != 0) {
        float f = 1.0 - min(abs(h), 1.0), f2 = f * f, f4 = f2 * f2;
        sky = mix(sky, uFogColor, f4 * f4);
    }
    fragColor = vec4(sky, 1.0);
}
)";

// Post passes read uSource over the camera's rectangle: uSourceRect maps 0..1 to its texture coordinates.
inline constexpr const char* kLensFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uSourceRect;
uniform vec2 uCenter;
uniform float uIntensity;
uniform float uScale;
out vec4 fragColor;
void main() {
    vec2 p = (vUv - uCenter) * 2.0;
    float r2 = dot(p, p);
    vec2 uv = uCenter + p * 0.5 * (1.0 + uIntensity * r2) / uScale;
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) { fragColor = vec4(0.0, 0.0, 0.0, 1.0); return; }
    fragColor = vec4(texture(uSource, uSourceRect.xy + uv * uSourceRect.zw).rgb, 1.0);
}
)";

inline constexpr const char* kColorFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uLookup;
uniform vec4 uSourceRect;
uniform int uRamp;
uniform float uSaturation;
out vec4 fragColor;
float look(float v, int ch) { vec3 c = texture(uLookup, vec2(clamp(v, 0.0, 1.0) * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).rgb; return c[ch]; }
void main() {
    vec3 c = clamp(texture(uSource, uSourceRect.xy + vUv * uSourceRect.zw).rgb, 0.0, 1.0);
    if (uRamp != 0) {
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        c = texture(uLookup, vec2(l * (255.0 / 256.0) + 0.5 / 256.0, 0.5)).rgb;
    } else {
        c = vec3(look(c.r, 0), look(c.g, 1), look(c.b, 2));
    }
    float lum = dot(c, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(clamp(mix(vec3(lum), c, uSaturation), 0.0, 1.0), 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uMainTex;
uniform vec4 uSourceRect;
uniform vec4 uMainST;
uniform vec4 uColor;
uniform float uFade;
out vec4 fragColor;
void main() {
    vec3 src = texture(uSource, uSourceRect.xy + vUv * uSourceRect.zw).rgb;
    vec4 over = uColor * texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
    fragColor = vec4(mix(src, over.rgb, clamp(over.a * uFade, 0.0, 1.0)), 1.0);
}
)";

// Edge smoothing of a 3D view drawn without multisampling, on its way to the screen. Where the four diagonal
// neighbours say a pixel lies on an edge, it is blended with what lies along that edge, up to eight pixels
// each way, so a stair of pixels reads as a slope; a blend that strays outside the neighbourhood's range
// (the edge was thinner than the span) falls back to the short one. Flat areas and soft gradients, under
// the contrast threshold, keep their pixels exactly.
inline constexpr const char* kEdgeSmoothFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel; // one pixel of the source, in texture coordinates
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uSource, vUv).rgb;
    float lm = luma(m);
    float nw = luma(textureOffset(uSource, vUv, ivec2(-1, 1)).rgb);
    float ne = luma(textureOffset(uSource, vUv, ivec2(1, 1)).rgb);
    float sw = luma(textureOffset(uSource, vUv, ivec2(-1, -1)).rgb);
    float se = luma(textureOffset(uSource, vUv, ivec2(1, -1)).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.05, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    // Square to the gradient the diagonals measure (y up): along the edge.
    vec2 dir = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float damp = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + damp), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 near = 0.5 * (texture(uSource, vUv - dir / 6.0).rgb + texture(uSource, vUv + dir / 6.0).rgb);
    vec3 far = 0.5 * near + 0.25 * (texture(uSource, vUv - dir * 0.5).rgb + texture(uSource, vUv + dir * 0.5).rgb);
    float lf = luma(far);
    fragColor = vec4(lf < lo || lf > hi ? near : far, 1.0);
}
)";

// Screen-space quads in pixels, origin bottom left.
inline constexpr const char* k2DVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aAlphaFromRed;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vAlphaFromRed;
void main() {
    vUv = aUv;
    vColor = aColor;
    vAlphaFromRed = aAlphaFromRed;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k2DFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in float vAlphaFromRed;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (vAlphaFromRed > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

} // namespace eng::shaders
