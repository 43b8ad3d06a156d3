// The OpenGL ES 3.0 drawing back end.
//
//   Shader sources ............ the lit surface, the shadow depth pass, the sky, the overlay,
//                               the depth-of-field composite
//   GPU caches ................ meshes and textures by id and version
//   Frame ..................... shadow map, then per view: clear / sky, background, opaque,
//                               blended, depth of field; the multisample resolve; the scale-up
//                               from the render resolution; the overlay at the screen's size

#include "engine/render/GlRenderDevice.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/app/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

// Two steps are needed because # does not expand its argument: KORVATH_STR first turns
// KORVATH_GPU_BONES into 32, and KORVATH_STR2 then quotes that. With one step the shader would
// hold the macro's name as its array size.
#define KORVATH_STR2(x) #x
#define KORVATH_STR(x) KORVATH_STR2(x)
// Bones one skinned draw may use on the GPU (a phone guarantees 256 vertex uniform vectors;
// these take 128). A mesh with more bones is skinned on the CPU instead.
#define KORVATH_GPU_BONES 32

namespace {

// ---- Shader sources -------------------------------------------------------------------------

// GPU skinning, shared by the surface and shadow passes: up to four bones per vertex blend
// their matrices (world from mesh space, bind pose included). Unskinned draws set
// uSkinned 0 and read the identity.
#define SKINNING_GLSL \
    "layout(location = 4) in vec4 aBoneIndex;\n" \
    "layout(location = 5) in vec4 aBoneWeight;\n" \
    "uniform int uSkinned;\n" \
    "uniform mat4 uBones[" KORVATH_STR(KORVATH_GPU_BONES) "];\n" \
    "mat4 SkinMatrix() {\n" \
    "    if (uSkinned == 0) return mat4(1.0);\n" \
    "    return uBones[int(aBoneIndex.x)] * aBoneWeight.x + uBones[int(aBoneIndex.y)] * aBoneWeight.y +\n" \
    "           uBones[int(aBoneIndex.z)] * aBoneWeight.z + uBones[int(aBoneIndex.w)] * aBoneWeight.w;\n" \
    "}\n"

// Skins in mesh space, then applies uModel, then the push of uDeform. The push grows with how
// squarely the normal faces against it: head on it moves the vertex by the whole vector, at 60
// degrees by 0.5 squared, a quarter, and from the side or behind not at all. vShadow comes from
// the moved position, so the shadow lookup matches what is drawn. The #version line must open the
// source, so nothing may come before it in the string.
constexpr const char* kSurfaceVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
uniform mat4 uShadowVP;
uniform vec3 uDeform;        // "_DeformNormal", world metres; zero for shaders that do not deform
)" SKINNING_GLSL R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 skin = SkinMatrix();
    vec4 world = uModel * (skin * vec4(aPos, 1.0));
    vNormal = uNormalMat * (mat3(skin) * aNormal);
    float squash = length(uDeform);
    if (squash > 0.0) {
        float away = max(-dot(normalize(vNormal), uDeform / squash), 0.0);
        world.xyz += uDeform * (away * away);
    }
    vWorld = world.xyz;
    vUV = aUV * uTexST.xy + uTexST.zw;
    vColor = aColor;
    vShadow = uShadowVP * world;
    gl_Position = uViewProj * world;
}
)";

// Light multiplies the base colour, then highlight, rim, emission and fog follow in that order;
// alpha stays that of the base. A point light at half its range gives (1 - 0.5) squared, a
// quarter. A cone applies when its cosine is above -1: with 0.5 the light starts at the edge and
// is full from 0.6 inwards. Linear fog from 10 to 50 leaves half the colour at distance 30. Points
// outside the shadow map count as lit.
constexpr const char* kSurfaceFs = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uEmissionTex;  // "_EmissionMap": where the emission shows (white when none)
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;            // 0 unlit, 1 lit
uniform int uUseVertexColor;
uniform float uShininess;    // 0: no highlight
uniform vec4 uOutline;       // rim colour, a = strength
uniform vec3 uCamPos;
uniform int uHasSun;
uniform vec3 uSunDir;        // the way the light travels
uniform vec3 uSunColor;
uniform int uAmbientMode;    // 0 flat, 1 sky/equator/ground
uniform vec3 uAmbient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uFogMode;        // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;     // density, start, end
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec3 uPointDir[4];
uniform float uPointRange[4];
uniform float uPointCos[4];
uniform int uShadowOn;
uniform float uShadowStrength;
out vec4 fragColor;

float SunShadow() {
    if (uShadowOn == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec4 base = uColor * texture(uTex, vUV);
    if (uUseVertexColor == 1) base *= vColor;
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 ambient = uAmbient;
        if (uAmbientMode == 1) {
            ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y)
                                 : mix(uAmbientEquator, uAmbientGround, -n.y);
        }
        vec3 light = ambient;
        vec3 toEye = normalize(uCamPos - vWorld);
        vec3 highlight = vec3(0.0);
        if (uHasSun == 1) {
            vec3 l = -uSunDir;
            float ndl = max(dot(n, l), 0.0);
            float shadow = ndl > 0.0 ? SunShadow() : 1.0;
            light += uSunColor * ndl * shadow;
            if (uShininess > 0.0 && ndl > 0.0) {
                vec3 h = normalize(l + toEye);
                highlight += uSunColor * pow(max(dot(n, h), 0.0), uShininess * 128.0) * shadow * 0.5;
            }
        }
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 d = uPointPos[i] - vWorld;
            float dist = length(d);
            vec3 l = d / max(dist, 1e-4);
            float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
            fall *= fall;
            if (uPointCos[i] > -1.0) {
                float c = dot(-l, uPointDir[i]);
                fall *= smoothstep(uPointCos[i], mix(uPointCos[i], 1.0, 0.2), c);
            }
            light += uPointColor[i] * max(dot(n, l), 0.0) * fall;
        }
        color = color * light + highlight;
        if (uOutline.a > 0.0) {
            float rim = 1.0 - max(dot(n, toEye), 0.0);
            color = mix(color, uOutline.rgb, smoothstep(0.55, 0.8, rim) * uOutline.a);
        }
    }
    color += uEmission * texture(uEmissionTex, vUV).rgb;
    if (uFogMode != 0) {
        float dist = length(vWorld - uCamPos);
        float f;
        if (uFogMode == 1) f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
        else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
        color = mix(uFogColor, color, f);
    }
    fragColor = vec4(color, base.a);
}
)";

// Attributes 0, 4 and 5 sit where Upload and UploadSkin put them, so one vertex array serves both
// this pass and the surface pass. The same SkinMatrix makes a shadow follow the pose of its mesh.
constexpr const char* kDepthVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
)" SKINNING_GLSL R"(
void main() { gl_Position = uViewProj * uModel * (SkinMatrix() * vec4(aPos, 1.0)); }
)";

// The colour goes nowhere, as the shadow framebuffer has its draw buffer set to GL_NONE; the depth
// written by the rasteriser is the result.
constexpr const char* kDepthFs = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle that covers the screen; the sky and the composite draw with it.
constexpr const char* kFullScreenVs = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects a point on the far plane to get the view direction of each pixel, then picks the
// colour by its height. Below the horizon the ground colour is complete at dir.y = -0.25 and half
// mixed at -0.0625, since the root of 0.25 is 0.5. The sun is a narrow bright spot (power 800)
// inside a wide faint glow (power 12).
constexpr const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
uniform int uHasSun;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, uExponent))
                          : mix(uHorizon, uGround, pow(min(-dir.y * 4.0, 1.0), 0.5));
    if (uHasSun == 1) {
        float s = max(dot(dir, -uSunDir), 0.0);
        c += uSunColor * (pow(s, 800.0) * 2.0 + pow(s, 12.0) * 0.12);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Maps pixels to clip space with the origin at the bottom left: on a screen 1920 wide, x = 0 gives
// -1, 960 gives 0 and 1920 gives 1.
constexpr const char* kOverlayVs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// gl_FragCoord counts pixels from the bottom left like the overlay's own positions, so the clip's
// centre and radii can be compared with it directly. Separate radii for x and y let the clip be an
// ellipse.
constexpr const char* kOverlayFs = R"(#version 300 es
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uRound;  // centre and radii in pixels of a round clip; radii 0: none
out vec4 fragColor;
void main() {
    if (uRound.z > 0.0) {
        vec2 d = (gl_FragCoord.xy - uRound.xy) / uRound.zw;
        if (dot(d, d) > 1.0) discard;
    }
    fragColor = vColor * texture(uTex, vUV);
}
)";

// ViewDepth undoes the perspective depth: a stored 0 gives the near distance and 1 the far one.
// The centre pixel's depth alone sets the blur radius: focus 10, range 4 and max 6 give 3 pixels
// at depth 12. Twelve taps on a spiral join the centre for thirteen equal weights, and the square
// root spreads them evenly over the disc's area rather than crowding the middle.
constexpr const char* kDofFs = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform sampler2D uColorTex;
uniform sampler2D uDepthTex;
uniform vec2 uTexel;
uniform vec3 uFocus;   // distance, range, max blur in pixels
uniform vec2 uClip;    // near, far
uniform vec4 uUvRect;  // where the view sits in the captured image: offset, scale
out vec4 fragColor;
float ViewDepth(vec2 uv) {
    float ndc = texture(uDepthTex, uv).r * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - ndc * (uClip.y - uClip.x));
}
void main() {
    vec2 uv = uUvRect.xy + (vNdc * 0.5 + 0.5) * uUvRect.zw;
    float blur = clamp(abs(ViewDepth(uv) - uFocus.x) / uFocus.y, 0.0, 1.0) * uFocus.z;
    vec4 sum = texture(uColorTex, uv);
    float weight = 1.0;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 2.39996;
        float r = sqrt(float(i + 1) / 12.0) * blur;
        vec2 o = vec2(cos(a), sin(a)) * r * uTexel;
        sum += texture(uColorTex, uv + o);
        weight += 1.0;
    }
    fragColor = vec4((sum / weight).rgb, 1.0);
}
)";

// Returns a shader the caller must delete, or 0 after logging the driver's message with `what` as
// its label. The log is cut to fit the 2048-byte buffer.
GLuint Compile(GLenum kind, const char* src, const char* what) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogErrorF("GL: the ", what, " shader did not compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Both stages compile before either is checked, so one run logs the errors of both. Returns 0 on
// failure, which the constructor of Impl folds into its `ok` flag.
GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL keeps it until the program is deleted, so the
    // program alone owns both from here.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogErrorF("GL: the ", what, " program did not link: ", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Uniform locations looked up once per program.
struct Program {
    // Must be set before the first lookup and then left alone, since the cached locations belong
    // to this program only.
    GLuint id = 0;
    std::unordered_map<std::string, GLint> loc;
    // A name the program does not use is cached as -1 too, so it is not asked for again, and GL
    // ignores a glUniform call on location -1. The setters that take these locations act on the
    // program in use, so glUseProgram must come first.
    GLint operator[](const char* name) {
        auto it = loc.find(name);
        if (it != loc.end()) return it->second;
        const GLint l = glGetUniformLocation(id, name);
        loc.emplace(name, l);
        return l;
    }
};

void SetColor3(GLint l, const Color& c) { glUniform3f(l, c.r, c.g, c.b); }
void SetVec3(GLint l, const Vector3& v) { glUniform3f(l, v.x, v.y, v.z); }
// GL_FALSE means the sixteen floats are read column by column as they lie in m.m, with no
// transpose.
void SetMat4(GLint l, const Matrix4x4& m) { glUniformMatrix4fv(l, 1, GL_FALSE, m.m); }

// The inverse transpose of the upper 3x3, so normals stay perpendicular under uneven scale.
std::array<float, 9> NormalMatrix(const Matrix4x4& m) {
    const float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    const float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    const float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    // These are the cofactors of the first row; multiplied with that row they also give the
    // determinant. For a scale of (2, 1, 1) the determinant is 2 and the result has 0.5, 1, 1 on
    // its diagonal, so normals shrink along the axis the mesh was stretched on.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // Keeps a model flattened to nothing along an axis from dividing by zero. A uniform scale
    // below 0.0001 lands here as well; only the length of the normal suffers then, and the shaders
    // normalise it.
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float s = 1.f / det;
    // The cofactor matrix over det is the inverse transpose; GL takes it column by column.
    const float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
    const float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
    return {A * s, c10 * s, c20 * s, B * s, c11 * s, c21 * s, C * s, c12 * s, c22 * s};
}

#pragma pack(push, 1)
// One interleaved vertex of 36 bytes: 12 for the position, 12 for the normal, 8 for the texture
// coordinates and 4 for the colour. The attribute pointers in Upload take their stride and offsets
// from this struct, so a new field needs a matching attribute there.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
// The overlay's vertex, 20 bytes, in screen pixels and without a normal. The constructor of Impl
// describes it to GL once, for overlayVao.
struct OverlayGpuVertex {
    float pos[2];
    float uv[2];
    std::uint8_t color[4];
};
#pragma pack(pop)

std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); }

// Frames a GPU copy may go unused before it is freed (its mesh or texture may be gone).
constexpr std::uint64_t kEvictAfterFrames = 300;
// Texels along each side. The texture's storage and the viewport of the shadow pass both use it
// and must agree.
constexpr int kShadowMapSize = 2048;

}  // namespace

// ---- GPU caches -----------------------------------------------------------------------------

struct GlRenderDevice::Impl {
    // The GPU copy of one mesh, owned by the `meshes` map. A vao of 0 means nothing has been made
    // yet; an indexCount of 0 means the mesh was empty or invalid and is skipped.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLuint skinVbo = 0;  // bone indices and weights, skinned meshes only
        // The mesh version the buffers hold; Upload sends the data again when the mesh reports
        // another one.
        std::uint64_t version = 0;
        GLsizei indexCount = 0;
        std::uint64_t lastUsed = 0;
    };
    // The GPU copy of one texture. The size and the mips flag describe what was last sent in full,
    // which decides whether a later change may be sent as a few rows.
    struct GpuTexture {
        GLuint tex = 0;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        int width = 0, height = 0;
        bool mips = false;
    };
    // Colour and depth are textures here, so a shader can sample them. An fbo of 0 means the
    // target does not exist, either not yet made or refused by the driver.
    struct OffscreenTarget {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // The multisampled colour and depth the 3D views draw into before they are resolved.
    struct MsaaTarget {
        // Renderbuffers cannot be sampled by a shader, so the picture leaves this target only by a
        // blit, in Resolve or in DrawView.
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };

    // The output framebuffer handed in by the caller. It is drawn into but not deleted here, and
    // helpers bind it again after working on targets of their own.
    unsigned framebuffer = 0;
    // True when all five programs linked. When false, Draw still clears the screen to black but
    // draws nothing else.
    bool ok = false;
    Program surface, depth, sky, overlay, dof;
    // Has no attributes: the full-screen triangle takes its corners from gl_VertexID, so the sky
    // and the blur draw with this bound and read no mesh's buffers.
    GLuint emptyVao = 0;
    // One white texel that stands in for a missing texture. The shaders multiply by what they
    // sample, so white leaves the colour unchanged and no separate shader is needed.
    GLuint whiteTex = 0;
    // A shadowFbo of 0 switches shadows off: DrawShadowMap returns early and DrawItems tells each
    // item not to sample the map.
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint overlayVao = 0, overlayVbo = 0;
    OffscreenTarget dofTarget;
    OffscreenTarget resolveTarget;
    OffscreenTarget scaledTarget;  // the views at a render resolution below the screen's
    MsaaTarget msaa;
    // Set to 0 once a multisampled target has failed, after which PrepareMsaa answers false
    // without trying again.
    GLint maxSamples = 0;
    GLuint sceneFbo = 0;  // where the views draw this frame: the multisampled target or viewTarget
    GLuint viewTarget = 0;  // where the views end up: the screen, or scaledTarget at a lower resolution
    // Keyed by mesh id. Entries are added by Upload during a frame and removed only by Evict at
    // its end, so the pointers Upload returns hold for the whole frame.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    // Counts from 1, as Draw raises it before anything else. Cached copies note it as their time
    // of last use.
    std::uint64_t frameNo = 0;
    std::size_t overlayDraws = 0;  // draw calls the last frame's overlay took
    // The size of the last frame, which ReadPixels reads back; 0 until one has been drawn.
    int lastWidth = 0, lastHeight = 0;
    std::string description;

    // Per-frame state.
    const LightingData* lighting = nullptr;

    // Needs a current GL context, as do the destructor and the drawing calls. It makes everything
    // whose size is fixed; the targets that depend on the frame size are made when first needed.
    Impl(unsigned fb) : framebuffer(fb) {
        surface.id = Link(kSurfaceVs, kSurfaceFs, "surface");
        depth.id = Link(kDepthVs, kDepthFs, "shadow depth");
        sky.id = Link(kFullScreenVs, kSkyFs, "sky");
        overlay.id = Link(kOverlayVs, kOverlayFs, "overlay");
        dof.id = Link(kFullScreenVs, kDofFs, "depth of field");
        ok = surface.id && depth.id && sky.id && overlay.id && dof.id;

        glGenVertexArrays(1, &emptyVao);
        glGenTextures(1, &whiteTex);
        glBindTexture(GL_TEXTURE_2D, whiteTex);
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps. With the one level sent here the texture
        // would count as incomplete and sample as black, not white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // With comparison switched on, linear filtering can blend the results of neighbouring
        // texels, which softens the edge of a shadow.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The surface shader reads this through a sampler2DShadow, which needs comparison on.
        // GL_LEQUAL then gives 1 where the point is no farther from the light than the stored
        // depth, so 1 means lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // There is no colour attachment, so both the draw and the read buffer are set to none.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogError("GL: the shadow map framebuffer is incomplete; shadows are off");
            glDeleteFramebuffers(1, &shadowFbo);
            // The 0 is what the later checks look for; the rest of the renderer goes on without
            // shadows.
            shadowFbo = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glBindVertexArray(overlayVao);
        // glVertexAttribPointer records the buffer bound at the time of the call, so the buffer
        // must be bound before the pointers are set. The vertex array then remembers the layout
        // for each overlay draw.
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayGpuVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayGpuVertex),
                              reinterpret_cast<void*>(offsetof(OverlayGpuVertex, uv)));
        glEnableVertexAttribArray(2);
        // GL_TRUE asks for normalised values: bytes 0 to 255 reach the shader as 0 to 1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayGpuVertex),
                              reinterpret_cast<void*>(offsetof(OverlayGpuVertex, color)));
        glBindVertexArray(0);

        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        sceneFbo = framebuffer;

        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // glGetString can return null, for example without a current context, and a std::string
        // must not be built from null; the question marks cover that.
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        description = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
    }

    // The context the objects were made in must still be current here. The output framebuffer is
    // left alone, since the caller owns it.
    ~Impl() {
        for (auto& [id, m] : meshes) FreeMesh(m);
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
        FreeTarget(dofTarget);
        FreeTarget(resolveTarget);
        FreeTarget(scaledTarget);
        FreeMsaa(msaa);
        glDeleteTextures(1, &whiteTex);
        glDeleteTextures(1, &shadowTex);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        glDeleteBuffers(1, &overlayVbo);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteVertexArrays(1, &emptyVao);
        for (Program* p : {&surface, &depth, &sky, &overlay, &dof}) {
            if (p->id) glDeleteProgram(p->id);
        }
    }

    // Leaves the old names in `m`, so the entry must not be used again: Evict erases it at once,
    // and the destructor is done with the map.
    static void FreeMesh(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        if (m.skinVbo) glDeleteBuffers(1, &m.skinVbo);
        glDeleteVertexArrays(1, &m.vao);
    }

    // The reset to zeros makes a second call harmless and tells PrepareTarget to build the target
    // afresh.
    static void FreeTarget(OffscreenTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteTextures(1, &t.color);
        if (t.depth) glDeleteTextures(1, &t.depth);
        t = OffscreenTarget();
    }

    // Same contract as FreeTarget, but colour and depth are renderbuffers and need their own
    // delete call.
    static void FreeMsaa(MsaaTarget& t) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.color) glDeleteRenderbuffers(1, &t.color);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        t = MsaaTarget();
    }

    // The multisampled target at the screen's size, or false for plain drawing (asked for
    // none, the device offers none, or the target cannot be made).
    bool PrepareMsaa(int w, int h, int asked) {
        // The lower of the wish and the device's limit: 8 asked on a device that offers 4 gives 4.
        // One sample or fewer means plain drawing, and a target left from earlier settings is
        // freed.
        const int samples = std::min<int>(asked, maxSamples);
        if (samples <= 1 || w < 1 || h < 1) {
            FreeMsaa(msaa);
            return false;
        }
        // Compares with the count that was requested, which stays the same from frame to frame
        // even if the driver allots more samples.
        if (msaa.fbo && msaa.width == w && msaa.height == h && msaa.samples == samples) return true;
        FreeMsaa(msaa);
        msaa.width = w;
        msaa.height = h;
        msaa.samples = samples;
        glGenRenderbuffers(1, &msaa.color);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa.color);
        // RGBA8 here and DEPTH_COMPONENT24 below are the formats PrepareTarget uses. A
        // multisampled blit needs equal formats on both sides, so change them together.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &msaa.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaa.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &msaa.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaa.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Leaves the output framebuffer bound, not the new target; Draw binds whichever one it
        // needs afterwards.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (!complete) {
            Debug::LogErrorF("GL: no ", samples, "x multisampled target here; edges stay hard");
            FreeMsaa(msaa);
            maxSamples = 0;  // not asked again
        }
        return complete;
    }

    void Evict() {
        // The maps are swept on every sixtieth frame only. With the limit of 300, a copy goes 301
        // to 360 frames after its last use: one last drawn in frame 60 is still kept at 360 and
        // freed at 420. If its owner draws again later, it is simply uploaded anew.
        if (frameNo % 60 != 0) return;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frameNo - it->second.lastUsed > kEvictAfterFrames) {
                FreeMesh(it->second);
                // erase returns the next entry; raising an iterator to the erased one would be
                // invalid.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (frameNo - it->second.lastUsed > kEvictAfterFrames) {
                glDeleteTextures(1, &it->second.tex);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Makes the GPU copy match the mesh and returns it, or null when there is nothing to draw. The
    // lookup creates a zeroed entry for a new id. The pointer survives later uploads, because an
    // unordered_map does not move its elements when it grows.
    GpuMesh* Upload(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.id()];
        g.lastUsed = frameNo;
        // The vao is tested as well because a fresh entry has version 0, which alone could pass
        // for an up-to-date copy. An empty or invalid mesh also ends here on later frames, so its
        // error is logged once per version.
        if (g.version == mesh.version() && g.vao) return g.indexCount ? &g : nullptr;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding.
            // That is why the branch for an existing copy binds vbo again and not ibo.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<void*>(offsetof(Vertex, color)));
        } else {
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        // Recorded before the data is checked, so a mesh that fails the check is not looked at
        // again until it changes.
        g.version = mesh.version();
        const auto& pos = mesh.vertices();
        // An attribute whose count differs from the positions is replaced as a whole: normals
        // point up, texture coordinates are zero and colours are white.
        const bool hasN = mesh.normals().size() == pos.size();
        const bool hasUV = mesh.uv().size() == pos.size();
        const bool hasC = mesh.colors().size() == pos.size();
        bool valid = mesh.IsValid();
        if (!valid) Debug::LogErrorF("Mesh ", mesh.name, ": attribute or index counts do not match; not drawn");
        // An invalid mesh gets no vertices and no indices, which leaves indexCount at 0 and
        // overwrites whatever an earlier version had stored.
        std::vector<Vertex> verts(valid ? pos.size() : 0);
        for (std::size_t i = 0; i < verts.size(); ++i) {
            Vertex& v = verts[i];
            v.pos[0] = pos[i].x;
            v.pos[1] = pos[i].y;
            v.pos[2] = pos[i].z;
            const Vector3 n = hasN ? mesh.normals()[i] : Vector3::up;
            v.normal[0] = n.x;
            v.normal[1] = n.y;
            v.normal[2] = n.z;
            const Vector2 uv = hasUV ? mesh.uv()[i] : Vector2::zero;
            v.uv[0] = uv.x;
            v.uv[1] = uv.y;
            const Color c = hasC ? mesh.colors()[i] : Color::white;
            v.color[0] = ToByte(c.r);
            v.color[1] = ToByte(c.g);
            v.color[2] = ToByte(c.b);
            v.color[3] = ToByte(c.a);
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                     verts.data(), GL_DYNAMIC_DRAW);
        // Must run while g.vao is bound, since it switches attributes 4 and 5 of that vertex
        // array.
        UploadSkin(g, mesh, valid);
        std::vector<std::uint32_t> idx;
        if (valid) idx.assign(mesh.triangles().begin(), mesh.triangles().end());
        // Goes to the index buffer of the bound vertex array. Four bytes per index match the
        // GL_UNSIGNED_INT in DrawMesh.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                     GL_DYNAMIC_DRAW);
        g.indexCount = static_cast<GLsizei>(idx.size());
        return g.indexCount ? &g : nullptr;
    }

    // Bone indices and weights go in a second buffer, so unskinned meshes carry none.
    static void UploadSkin(GpuMesh& g, const Mesh& mesh, bool valid) {
        const auto& w = mesh.boneWeights();
        if (!valid || w.empty() || w.size() != mesh.vertices().size()) {
            glDisableVertexAttribArray(4);
            glDisableVertexAttribArray(5);
            return;
        }
        struct SkinVertex {
            float index[4];
            float weight[4];
        };
        // Indices travel as floats because the shader declares them as a vec4 and converts each
        // with int().
        std::vector<SkinVertex> skin(w.size());
        for (std::size_t i = 0; i < w.size(); ++i) {
            const BoneWeight& b = w[i];
            skin[i] = {{float(b.boneIndex0), float(b.boneIndex1), float(b.boneIndex2), float(b.boneIndex3)},
                       {b.weight0, b.weight1, b.weight2, b.weight3}};
        }
        if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)),
                     skin.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(4);
        // Takes its data from skinVbo, the buffer bound just above. The positions and the other
        // attributes keep pointing at vbo.
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex), nullptr);
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                              reinterpret_cast<void*>(offsetof(SkinVertex, weight)));
        // Puts the mesh's main buffer back as the array buffer, as Upload had it.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }

    // The bone palette of a skinned draw (uSkinned 0 for the rest), then the draw itself.
    static void DrawMesh(Program& p, const GpuMesh& g, const DrawItem& d) {
        const bool skinned = d.bones && d.boneCount > 0 && g.skinVbo;
        glUniform1i(p["uSkinned"], skinned ? 1 : 0);
        if (skinned) {
            // The cap is the length of uBones in the shader. The matrices go over as one run
            // starting at the first, so they must lie end to end in memory.
            glUniformMatrix4fv(p["uBones"], std::min(d.boneCount, KORVATH_GPU_BONES), GL_FALSE, d.bones[0].m);
        }
        glBindVertexArray(g.vao);
        // A negative indexCount stands for the whole mesh; otherwise the item draws its own range
        // of the index list.
        const GLsizei count = d.indexCount < 0 ? g.indexCount : std::min<GLsizei>(d.indexCount, g.indexCount);
        const std::size_t start = d.indexCount < 0 ? 0 : static_cast<std::size_t>(d.indexStart);
        // GL wants the start as a byte offset into the index buffer: index 36 is byte 144.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(start * 4));
    }

    // Returns the GL name of an up-to-date copy, or the white texel for null. An upload binds the
    // texture to whichever unit is active, so callers select their unit first and then bind the
    // name they get back.
    GLuint Texture(const Texture2D* t) {
        if (!t) return whiteTex;
        GpuTexture& g = textures[t->id()];
        g.lastUsed = frameNo;
        if (g.tex && g.version == t->version()) return g.tex;
        const bool point = t->filterMode == FilterMode::Point;
        const bool mips = t->filterMode == FilterMode::Trilinear;
        // The changed rows describe a single version step. A copy at version 4 of a texture now at
        // 6 has missed a step, so the check below sends the whole image.
        const Texture2D::Rows rows = t->appliedRows();
        // Only some rows changed since the copy we hold (a glyph added to the atlas): send
        // just those.
        const bool partial = g.tex && g.version + 1 == t->version() && g.width == t->width() &&
                             g.height == t->height() && !mips && !g.mips &&
                             rows.count < t->height();
        if (!g.tex) glGenTextures(1, &g.tex);
        g.version = t->version();
        glBindTexture(GL_TEXTURE_2D, g.tex);
        if (partial) {
            // With no rows changed there is nothing to send, yet the new version is recorded and
            // the filter and wrap modes below are still refreshed.
            if (rows.count > 0) {
                // Counted in pixels, not bytes: row 10 of a texture 512 wide starts at pixel 5120.
                const std::size_t from = static_cast<std::size_t>(rows.first) * t->width();
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, t->width(), rows.count, GL_RGBA,
                                GL_UNSIGNED_BYTE, t->GetPixels32().data() + from);
            }
        } else {
            g.width = t->width();
            g.height = t->height();
            // Remembered so that a texture that had mipmaps is sent in full next time; a change of
            // a few rows would leave its smaller levels stale.
            g.mips = mips;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, t->GetPixels32().data());
        }
        // Runs after the full upload, as the smaller levels are computed from the one just sent.
        if (mips) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        // Enlarging has no mipmap modes, so Trilinear uses plain linear here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        // Clamp stops at the edge texel; any other wrap mode is treated as repeat.
        const GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return g.tex;
    }

    // ---- Frame ------------------------------------------------------------------------------

    void DrawShadowMap(const LightingData& L) {
        if (!L.shadows || !shadowFbo) return;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        // A scissor left over from earlier drawing would limit both the clear and the casters.
        glDisable(GL_SCISSOR_TEST);
        // glClear obeys the depth mask, so with writes off the map would keep the last frame's
        // depths.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // Casters draw their back faces into the map: the lit side then never shadows itself.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Moves the stored depth a little away from the light, by 1.5 times the slope plus 4 of
        // the smallest depth steps, against speckles where a surface meets its own shadow.
        glPolygonOffset(1.5f, 4.f);
        glUseProgram(depth.id);
        SetMat4(depth["uViewProj"], L.shadowViewProj);
        const auto& casters = L.shadowCasters;
        for (std::size_t i = 0; i < casters.size(); ++i) {
            // A copy, since the merge below lengthens its index range and the frame's list must
            // stay as it is.
            DrawItem d = casters[i];
            GpuMesh* g = Upload(*d.mesh);
            if (!g) continue;
            // The depth pass needs no materials: a renderer's sub-meshes that follow one
            // another in the index list go down as one draw (a character's four, as one).
            while (d.indexCount >= 0 && i + 1 < casters.size()) {
                const DrawItem& n = casters[i + 1];
                // Two items merge only if one draw gives the same depths: same mesh, bones,
                // culling and bit-for-bit the same matrix, with the second range starting where
                // the first ends. Ranges 0 to 300 and 300 to 450 become one draw of 450 indices.
                // The loop then tries the item after, so a longer run collapses as well.
                if (n.mesh != d.mesh || n.bones != d.bones || n.indexStart != d.indexStart + d.indexCount ||
                    n.material->shader()->cullBackFaces != d.material->shader()->cullBackFaces ||
                    std::memcmp(n.model.m, d.model.m, sizeof d.model.m) != 0) {
                    break;
                }
                d.indexCount += n.indexCount;
                // Steps the outer loop over the item just merged; without this it would be drawn a
                // second time.
                ++i;
            }
            // A two-sided surface, such as a flat leaf, casts a shadow whichever side faces the
            // light.
            if (!d.material->shader()->cullBackFaces) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            SetMat4(depth["uModel"], d.model);
            DrawMesh(depth, *g, d);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The views cull back faces; left at GL_FRONT, they would show the insides of their
        // meshes.
        glCullFace(GL_BACK);
    }

    // Sends what all items of a view share. It runs once per view, since the camera differs and
    // the sky or the blur may have put another program in use.
    void SetFrameUniforms(const LightingData& L, const ViewData& v) {
        glUseProgram(surface.id);
        SetMat4(surface["uViewProj"], v.proj * v.view);
        SetVec3(surface["uCamPos"], v.position);
        glUniform1i(surface["uHasSun"], L.hasSun ? 1 : 0);
        // The shader uses the direction in dot products without normalising it.
        SetVec3(surface["uSunDir"], L.sunDirection.normalized());
        SetColor3(surface["uSunColor"], L.sunColor);
        glUniform1i(surface["uAmbientMode"], L.ambientMode == AmbientMode::Trilight ? 1 : 0);
        SetColor3(surface["uAmbient"], L.ambient);
        SetColor3(surface["uAmbientSky"], L.ambientSky);
        SetColor3(surface["uAmbientEquator"], L.ambientEquator);
        SetColor3(surface["uAmbientGround"], L.ambientGround);
        // The enum's number goes straight to the shader, so its values must stay 1 linear, 2
        // exponential and 3 exponential squared; 0 is kept for no fog.
        glUniform1i(surface["uFogMode"], L.fog ? static_cast<int>(L.fogMode) : 0);
        SetColor3(surface["uFogColor"], L.fogColor);
        glUniform3f(surface["uFogParams"], L.fogDensity, L.fogStart, L.fogEnd);
        // The identity is only a filler: without shadows, uShadowOn is 0 for each item and the
        // shader does not look at the map.
        SetMat4(surface["uShadowVP"], L.shadows ? L.shadowViewProj : Matrix4x4::identity);
        glUniform1f(surface["uShadowStrength"], L.shadowStrength);
        glUniform1i(surface["uTex"], 0);
        glUniform1i(surface["uShadowMap"], 1);
        glUniform1i(surface["uEmissionTex"], 2);
        glActiveTexture(GL_TEXTURE1);
        // Has to be bound again for each view, because Composite puts its own depth texture on
        // unit 1.
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
    }

    // Sends the lights one item names; items in a row often share theirs, so this is skipped then.
    void SetItemLights(const LightingData& L, const DrawItem& d) {
        // Sized for four lights, the length of the arrays in the shader, so an item's lightCount
        // must not go above 4.
        float pos[12], col[12], dir[12], range[4], cosine[4];
        const int count = d.lightCount;
        for (int i = 0; i < count; ++i) {
            // d.lights holds indices into the frame's light list, not the lights themselves.
            const PointLightData& p = L.pointLights[d.lights[i]];
            const Vector3 n = p.direction.normalized();
            pos[i * 3] = p.position.x, pos[i * 3 + 1] = p.position.y, pos[i * 3 + 2] = p.position.z;
            col[i * 3] = p.color.r, col[i * 3 + 1] = p.color.g, col[i * 3 + 2] = p.color.b;
            dir[i * 3] = n.x, dir[i * 3 + 1] = n.y, dir[i * 3 + 2] = n.z;
            // The shader divides the distance by the range, so a range of 0 must not reach it.
            range[i] = std::max(p.range, 1e-3f);
            cosine[i] = p.spotCosine;
        }
        glUniform1i(surface["uPointCount"], count);
        // With a count of 0 the shader's loop ends at once, so whatever the arrays still hold does
        // no harm.
        if (count == 0) return;
        glUniform3fv(surface["uPointPos"], count, pos);
        glUniform3fv(surface["uPointColor"], count, col);
        glUniform3fv(surface["uPointDir"], count, dir);
        glUniform1fv(surface["uPointRange"], count, range);
        glUniform1fv(surface["uPointCos"], count, cosine);
    }

    // Draws the items in the order given, without sorting, and sends state only where it differs
    // from the item before. The remembered state starts empty for each view, so the first item
    // sends everything it needs.
    void DrawItems(const LightingData& L, const ViewData& v) {
        SetFrameUniforms(L, v);
        const Material* lastMat = nullptr;
        const Texture2D* boundTex = nullptr;
        const bool shadowsReady = L.shadows && shadowFbo;
        bool background = false;
        // No item has a count of -1, so the first item drawn sends its lights.
        int lastLightCount = -1;
        std::array<std::uint8_t, 4> lastLights{};
        for (const DrawItem& d : v.items) {
            GpuMesh* g = Upload(*d.mesh);
            if (!g) continue;
            // The background sits behind everything: drawn first, it neither tests nor writes depth.
            const bool behind = d.queue <= kBackgroundQueueEnd;
            if (behind != background) {
                if (behind) glDisable(GL_DEPTH_TEST);
                else glEnable(GL_DEPTH_TEST);
                background = behind;
                lastMat = nullptr;  // the material's own depth writes come back after the background
            }
            const Material& m = *d.material;
            // Compared by address. Items that share a material and stand next to each other pay
            // for its uniforms once.
            if (&m != lastMat) {
                ApplyMaterial(m);
                lastMat = &m;
                // ApplyMaterial turns depth writes on for opaque materials; this puts them off
                // again for the background.
                if (behind) glDepthMask(GL_FALSE);
                // ApplyMaterial has just bound the material's own texture to unit 0, so the check
                // below skips a second bind unless the item brings another one.
                boundTex = m.mainTexture().get();
            }
            const Texture2D* tex = d.mainTexture ? d.mainTexture : m.mainTexture().get();
            if (tex != boundTex) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, Texture(tex));
                boundTex = tex;
            }
            // The indices are compared in order, so lights 1, 2 after 2, 1 are sent again although
            // the picture is the same.
            if (d.lightCount != lastLightCount ||
                !std::equal(d.lights.begin(), d.lights.begin() + d.lightCount, lastLights.begin())) {
                SetItemLights(L, d);
                lastLightCount = d.lightCount;
                lastLights = d.lights;
            }
            glUniform1i(surface["uShadowOn"], shadowsReady && d.receiveShadows ? 1 : 0);
            SetMat4(surface["uModel"], d.model);
            const auto nm = NormalMatrix(d.model);
            glUniformMatrix3fv(surface["uNormalMat"], 1, GL_FALSE, nm.data());
            // The matrices must already be sent for this item, as DrawMesh adds only the bones and
            // issues the draw.
            DrawMesh(surface, *g, d);
        }
        // The list may end on a background or blended item, which leaves the test or the writes
        // off. The next clear needs depth writes, as glClear obeys the mask.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    // Sends a material's uniforms and sets its textures, culling and blending. It expects the
    // surface program in use, and leaves unit 0 active for the texture swaps in DrawItems.
    void ApplyMaterial(const Material& m) {
        const Shader& s = *m.shader();
        const Color c = m.color();
        glUniform4f(surface["uColor"], c.r, c.g, c.b, c.a);
        const Color e = m.ShaderReads("_EmissionColor") ? m.GetColor("_EmissionColor") : Color::black;
        SetColor3(surface["uEmission"], e);
        const Vector4 deform = s.deforms ? m.GetVector("_DeformNormal") : Vector4::zero;
        glUniform3f(surface["uDeform"], deform.x, deform.y, deform.z);
        glUniform1i(surface["uLit"], s.lighting == ShaderLighting::Lit ? 1 : 0);
        glUniform1i(surface["uUseVertexColor"], s.vertexColors ? 1 : 0);
        // Without a positive value the shininess is 0.4, which the shader multiplies by 128 for an
        // exponent of 51.2. The floor of 0.03 keeps very small values from spreading the highlight
        // over the whole surface; 0 is kept for shaders without one.
        glUniform1f(surface["uShininess"], s.specular ? std::max(0.03f, m.GetFloat("_Shininess") > 0 ? m.GetFloat("_Shininess") : 0.4f) : 0.f);
        const Color o = m.GetColor("_OutlineColor");
        // The fourth number is the rim's strength, which depends on the shader and not on the
        // alpha of the outline colour.
        glUniform4f(surface["uOutline"], o.r, o.g, o.b, s.outline ? 1.f : 0.f);
        const Vector2 sc = m.mainTextureScale(), of = m.mainTextureOffset();
        glUniform4f(surface["uTexST"], sc.x, sc.y, of.x, of.y);
        glActiveTexture(GL_TEXTURE2);
        // A black emission gives black whatever the map holds, so the map is then neither looked
        // up nor uploaded and the white texel takes its place.
        glBindTexture(GL_TEXTURE_2D, Texture(e.r + e.g + e.b > 0.f ? m.GetTexture("_EmissionMap").get() : nullptr));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(m.mainTexture().get()));
        if (s.cullBackFaces) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        switch (s.blend) {
            case BlendMode::Opaque:
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                break;
            case BlendMode::AlphaBlend:
                glEnable(GL_BLEND);
                // Alpha has factors of its own so that coverage builds up: 0.5 over 0.5 gives 0.5
                // + 0.5 * 0.5 = 0.75. With the colour's factors it would be 0.5.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // A blended surface is still hidden by nearer opaque ones, but it must not hide
                // what is drawn after it, since that should show through.
                glDepthMask(GL_FALSE);
                break;
            case BlendMode::Additive:
                glEnable(GL_BLEND);
                // Adds the colour, scaled by its alpha, to what is there. The alpha factors of
                // zero and one leave the target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                glDepthMask(GL_FALSE);
                break;
        }
    }

    // Expects v.skybox to be set; DrawView checks that before calling.
    void DrawSky(const LightingData& L, const ViewData& v) {
        const Material* m = v.skybox;
        glUseProgram(sky.id);
        // The shader goes backwards from the screen to the world, so it needs the inverse of the
        // matrix the items are drawn with.
        SetMat4(sky["uInvViewProj"], (v.proj * v.view).inverse());
        SetVec3(sky["uCamPos"], v.position);
        const Color top = m->color();
        // A missing colour falls back to the one above it: the horizon to the top, the ground to
        // the horizon. A material with just a main colour thus gives an even sky, apart from the
        // sun.
        const Color horizon = m->HasProperty("_HorizonColor") ? m->GetColor("_HorizonColor") : top;
        const Color ground = m->HasProperty("_GroundColor") ? m->GetColor("_GroundColor") : horizon;
        // A missing or non-positive exponent becomes 0.6. An exponent of 0 would show the top
        // colour right down to the horizon.
        const float expo = m->GetFloat("_Exponent") > 0 ? m->GetFloat("_Exponent") : 0.6f;
        SetColor3(sky["uTop"], top);
        SetColor3(sky["uHorizon"], horizon);
        SetColor3(sky["uGround"], ground);
        glUniform1f(sky["uExponent"], expo);
        glUniform1i(sky["uHasSun"], L.hasSun ? 1 : 0);
        SetVec3(sky["uSunDir"], L.sunDirection.normalized());
        SetColor3(sky["uSunColor"], L.sunColor);
        glDisable(GL_DEPTH_TEST);
        // The sky leaves the cleared depth alone, so anything drawn later covers it however far
        // away it is.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    // Makes sure the target has the given size, building it again on a change. Returns false, with
    // the target emptied, if the driver rejects it. A rebuild leaves the output framebuffer bound,
    // so callers bind what they need afterwards.
    bool PrepareTarget(OffscreenTarget& t, int w, int h) {
        if (t.fbo && t.width == w && t.height == h) return true;
        FreeTarget(t);
        t.width = w;
        t.height = h;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenTextures(1, &t.depth);
        glBindTexture(GL_TEXTURE_2D, t.depth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // In OpenGL ES 3.0 a depth texture read without comparison must use nearest filtering, or
        // it counts as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (!complete) {
            Debug::LogError("GL: an off-screen framebuffer is incomplete; its effect is off");
            FreeTarget(t);
        }
        return complete;
    }

    // Draws one camera's view by one of three routes: straight to sceneFbo; with blur and no
    // multisampling, into a texture of the view's size and from there to sceneFbo; with both, into
    // the multisampled target, copied to a texture of the frame's size, blurred, and drawn back.
    void DrawView(const LightingData& L, const ViewData& v, int frameW, int frameH) {
        const bool resolved = sceneFbo != viewTarget;
        // Multisampled views are resolved into the blur's target at the same place on screen,
        // so it then covers the whole screen.
        const bool dofOn = v.depthOfField.enabled && v.depthOfField.maxBlur > 0.f &&
                           (resolved ? PrepareTarget(dofTarget, frameW, frameH)
                                     : PrepareTarget(dofTarget, v.width, v.height));
        if (dofOn && !resolved) {
            glBindFramebuffer(GL_FRAMEBUFFER, dofTarget.fbo);
            // The texture holds this view alone, so drawing starts at its corner rather than at
            // the view's place on screen.
            glViewport(0, 0, v.width, v.height);
            glDisable(GL_SCISSOR_TEST);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
            glViewport(v.x, v.y, v.width, v.height);
            // The viewport does not limit glClear. Without the scissor, one view's clear would
            // wipe the others.
            glEnable(GL_SCISSOR_TEST);
            glScissor(v.x, v.y, v.width, v.height);
        }
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        switch (v.clearFlags) {
            // Without a skybox material, Skybox falls back to the plain background colour, because
            // the sky is drawn only when there is one.
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(v.background.r, v.background.g, v.background.b, 1.f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // Keeps the colours of the views drawn before, so this one lies over them whatever
            // their depth.
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        if (v.clearFlags == CameraClearFlags::Skybox && v.skybox) DrawSky(L, v);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Clockwise triangles count as front faces. Culling relies on this, and so does the
        // surface shader, which flips the normal of a back face.
        glFrontFace(GL_CW);
        DrawItems(L, v);
        if (dofOn && resolved) {
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dofTarget.fbo);
            const int x1 = v.x + v.width, y1 = v.y + v.height;
            // A multisampled source must be copied without scaling or shifting, hence the same
            // rectangle on both sides. Depth goes along because the blur is worked out from it.
            glBlitFramebuffer(v.x, v.y, x1, y1, v.x, v.y, x1, y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        }
        // The size passed is that of the blur's texture: the whole frame after a copy in place, or
        // just the view when it was drawn into the texture directly.
        if (dofOn) Composite(v, resolved ? frameW : v.width, resolved ? frameH : v.height, resolved);
        glDisable(GL_SCISSOR_TEST);
    }

    // Draws the blurred picture over the view's rectangle in sceneFbo. `placed` tells whether the
    // view sits at its own screen position inside the texture or fills it from corner to corner.
    void Composite(const ViewData& v, int targetW, int targetH, bool placed) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(v.x, v.y, v.width, v.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(dof.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, dofTarget.color);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, dofTarget.depth);
        glUniform1i(dof["uColorTex"], 0);
        glUniform1i(dof["uDepthTex"], 1);
        // The size of one texel in texture coordinates, which lets the shader measure the blur in
        // pixels.
        glUniform2f(dof["uTexel"], 1.f / targetW, 1.f / targetH);
        if (placed) {
            // For a view on the right half of a target 1920 wide, x and width are both 960, giving
            // an offset of 0.5 and a scale of 0.5.
            glUniform4f(dof["uUvRect"], static_cast<float>(v.x) / targetW, static_cast<float>(v.y) / targetH,
                        static_cast<float>(v.width) / targetW, static_cast<float>(v.height) / targetH);
        } else {
            glUniform4f(dof["uUvRect"], 0.f, 0.f, 1.f, 1.f);
        }
        // The shader divides by the range, so it gets a lower bound here too.
        glUniform3f(dof["uFocus"], v.depthOfField.focusDistance, std::max(v.depthOfField.focusRange, 0.01f),
                    v.depthOfField.maxBlur);
        // A near distance of 0 would turn each depth the shader recovers into 0, hence the small
        // minimum.
        glUniform2f(dof["uClip"], std::max(v.nearClip, 1e-4f), v.farClip);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Later code binds its main texture without choosing a unit again, so unit 0 must be the
        // active one.
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
    }

    // Each pixel takes the average of its samples. A multisampled resolve needs the same
    // format on both sides, which a window's surface may not have: onto the screen it goes
    // through a plain RGBA target first (the scaled target is one already).
    void Resolve(int w, int h) {
        // Blits obey the scissor test, which would cut the picture to the last rectangle set.
        glDisable(GL_SCISSOR_TEST);
        if (viewTarget != framebuffer) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viewTarget);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            return;
        }
        // May change the bound framebuffer, so the read and draw bindings are set after it. If the
        // plain target cannot be made, the samples are resolved straight into the output.
        const bool staged = PrepareTarget(resolveTarget, w, h);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, staged ? resolveTarget.fbo : framebuffer);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The second copy has one sample per pixel on both sides, and for that GL can convert
        // between colour formats.
        if (staged) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveTarget.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }

    // The views drawn at the render resolution, stretched over the whole screen.
    void Upscale(int rw, int rh, int w, int h) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledTarget.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        // Linear filtering smooths the stretch, and GL permits it for colour only. The source must
        // be single-sampled, as a multisampled blit cannot change the size; Resolve therefore
        // comes first.
        glBlitFramebuffer(0, 0, rw, rh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }

    // Draws the quads back to front in list order at the screen's full size, after any scaling of
    // the 3D views, so text keeps its sharpness.
    void DrawOverlay(std::span<const OverlayQuad> quads, int width, int height) {
        overlayDraws = 0;
        if (quads.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlay.id);
        glUniform2f(overlay["uScreen"], static_cast<float>(width), static_cast<float>(height));
        glUniform1i(overlay["uTex"], 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);

        // Quads are grouped into draws by texture and clip. A quad joins an earlier draw of
        // its kind when it overlaps nothing drawn between (so moving it earlier changes no
        // pixel); otherwise, or past a few draws back, it starts a new one. Text over panels
        // over text ends up as one draw per texture instead of one per widget.
        struct Batch {
            // With clip and round this forms the batch's kind: quads that agree on all three need
            // no state change between them.
            const Texture2D* texture;
            std::optional<Rect> clip;
            bool round;
            Rect box;                            // union of its quads, screen pixels
            std::vector<std::size_t> quads;
        };
        // Limits the search, so a quad looks at eight batches at the most, however long the
        // overlay is.
        constexpr std::size_t kLookBack = 8;
        // Goes over each corner instead of trusting two of them, so a rotated quad gets a box that
        // holds it whole.
        auto boxOf = [](const OverlayQuad& q) {
            Vector2 lo = q.corners[0].position, hi = lo;
            for (const OverlayVertex& c : q.corners) {
                lo = Vector2::Min(lo, c.position);
                hi = Vector2::Max(hi, c.position);
            }
            return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
        };
        auto overlaps = [](const Rect& a, const Rect& b) {
            // The comparisons are strict: boxes that merely share an edge do not overlap, so tiles
            // side by side do not block each other.
            return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
        };
        std::vector<Batch> batches;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const OverlayQuad& q = quads[i];
            const Rect box = boxOf(q);
            Batch* into = nullptr;
            // Walks from the newest batch backwards. Take panel A, text B on it and panel C beside
            // both: C does not touch B, steps past it and joins A, so two draws remain. If C
            // covered part of B, the walk would stop there and C would start a third.
            for (std::size_t back = 0; back < std::min(kLookBack, batches.size()); ++back) {
                Batch& b = batches[batches.size() - 1 - back];
                // Tested before the overlap: within its own batch a quad is appended last, so it
                // still lands on top of the ones it covers.
                if (b.texture == q.texture.get() && b.clip == q.clip && b.round == q.clipRound) {
                    into = &b;
                    break;
                }
                if (overlaps(b.box, box)) break;  // it must stay above this one
            }
            if (!into) {
                batches.push_back({q.texture.get(), q.clip, q.clipRound, box, {}});
                // Valid only until the next push_back, which may move the batches, so it is set
                // afresh for each quad.
                into = &batches.back();
            } else {
                // The box must grow with each quad, or a later overlap would be missed and the
                // order of drawing broken.
                into->box = Rect::MinMaxRect(std::min(into->box.xMin(), box.xMin()), std::min(into->box.yMin(), box.yMin()),
                                             std::max(into->box.xMax(), box.xMax()), std::max(into->box.yMax(), box.yMax()));
            }
            into->quads.push_back(i);
        }
        std::vector<OverlayGpuVertex> verts;
        verts.reserve(quads.size() * 6);
        for (const Batch& b : batches) {
            for (std::size_t j : b.quads) {
                // Two triangles that share the diagonal from corner 0 to corner 2, six vertices
                // for each quad.
                static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
                for (int k : kOrder) {
                    const OverlayVertex& c = quads[j].corners[k];
                    verts.push_back({{c.position.x, c.position.y}, {c.uv.x, c.uv.y},
                                     {c.color.r, c.color.g, c.color.b, c.color.a}});
                }
            }
        }
        // One upload for the whole overlay, one draw per batch.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayGpuVertex)), verts.data(),
                     GL_STREAM_DRAW);
        // Batches lie one after another in the buffer in the order the loop above wrote them, so a
        // running sum finds each start.
        GLint first = 0;
        for (const Batch& b : batches) {
            const std::optional<Rect>& clip = b.clip;
            if (clip) {
                // Rounds outwards to whole pixels so that a partly covered edge stays visible:
                // 10.4 to 20.2 becomes 10 to 21.
                const int x0 = static_cast<int>(std::floor(clip->xMin()));
                const int y0 = static_cast<int>(std::floor(clip->yMin()));
                const int x1 = static_cast<int>(std::ceil(clip->xMax()));
                const int y1 = static_cast<int>(std::ceil(clip->yMax()));
                glEnable(GL_SCISSOR_TEST);
                // glScissor rejects negative sizes; an inverted clip becomes an empty one that
                // shows nothing.
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            if (clip && b.round) {
                glUniform4f(overlay["uRound"], clip->center().x, clip->center().y, clip->width * 0.5f, clip->height * 0.5f);
            } else {
                // The uniform keeps its value between draws, so the round clip of an earlier batch
                // must be cleared.
                glUniform4f(overlay["uRound"], 0.f, 0.f, 0.f, 0.f);
            }
            // May upload a new or changed texture here, into unit 0, which was made active above.
            glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
            const auto count = static_cast<GLsizei>(b.quads.size() * 6);
            glDrawArrays(GL_TRIANGLES, first, count);
            first += count;
        }
        overlayDraws = batches.size();
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }

    // Draws one frame in a fixed order: the shadow map, the views, the resolve of their samples,
    // the stretch to the screen size, then the overlay. Each step uses the output of those before
    // it, so the order matters.
    void Draw(const FrameData& frame) {
        ++frameNo;
        lastWidth = frame.width;
        lastHeight = frame.height;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, frame.width, frame.height);
        // Where no camera draws, the screen is black.
        glClearColor(0, 0, 0, 1);
        // Must come before the clear, which would otherwise skip the depth buffer if writes were
        // left off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (ok) {
            DrawShadowMap(frame.lighting);
            // A render size of 0 or less means the screen's own size.
            const int rw = frame.renderWidth > 0 ? frame.renderWidth : frame.width;
            const int rh = frame.renderHeight > 0 ? frame.renderHeight : frame.height;
            const bool scaled = rw != frame.width || rh != frame.height;
            // Without the scaled target (the GPU refused it, logged once per size) the views
            // draw at their render size in the screen's corner rather than not at all.
            viewTarget = scaled && PrepareTarget(scaledTarget, rw, rh) ? scaledTarget.fbo : framebuffer;
            // Back at full size the smaller target has no use, so its memory is released.
            if (!scaled) FreeTarget(scaledTarget);
            // The views draw into the multisampled target if there is one, otherwise straight into
            // viewTarget. DrawView and Resolve compare the two names to tell which case they are
            // in.
            sceneFbo = PrepareMsaa(rw, rh, frame.msaaSamples) ? msaa.fbo : viewTarget;
            if (sceneFbo != framebuffer) {
                glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
                glViewport(0, 0, rw, rh);
                // The earlier clear reached only the output. This one uses the same black for the
                // parts of the off-screen target that no view covers.
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            for (const ViewData& v : frame.views) DrawView(frame.lighting, v, rw, rh);
            // The samples must be averaged before the stretch, because a blit cannot do both at
            // once.
            if (sceneFbo != viewTarget) Resolve(rw, rh);
            if (viewTarget != framebuffer) Upscale(rw, rh, frame.width, frame.height);
            DrawOverlay(frame.overlay, frame.width, frame.height);
        }
        glBindVertexArray(0);
        // Last, so that no copy is freed while the frame still draws with it.
        Evict();
    }
};

// Builds the GL objects at once, so the context must be current; `ok` then tells whether the
// shaders compiled and linked.
GlRenderDevice::GlRenderDevice(unsigned framebuffer) : impl_(std::make_unique<Impl>(framebuffer)) {}
// Defined here, not in the header, because the unique_ptr needs the complete Impl to delete it.
GlRenderDevice::~GlRenderDevice() = default;

bool GlRenderDevice::ok() const { return impl_->ok; }

void GlRenderDevice::DrawFrame(const FrameData& frame) { impl_->Draw(frame); }

// Gives the last frame's picture with the top row first. On a failed read `rgba` stays untouched,
// though width and height have already been set.
bool GlRenderDevice::ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    width = impl_->lastWidth;
    height = impl_->lastHeight;
    if (width < 1 || height < 1) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Clears errors left by earlier calls, so the check further down reports on glReadPixels
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // The cast comes first so that the product is worked out in size_t and not in int.
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, row
        // 0 of the result comes from row 2.
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    // The window may keep alpha from blending; a screenshot is opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Blocks until the GPU has carried out the commands issued so far.
void GlRenderDevice::Finish() { glFinish(); }

std::string GlRenderDevice::Describe() const { return impl_->description; }

// Counts batches, not quads, and is 0 for a frame without overlay quads.
std::size_t GlRenderDevice::lastOverlayDraws() const { return impl_->overlayDraws; }
