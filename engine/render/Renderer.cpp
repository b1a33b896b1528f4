#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DrawQueue.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuResources.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialEffect.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshVariants.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/OverlayQueue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngWriter.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

namespace eng {

namespace {

constexpr int kScratchIdleFrames = 300;
constexpr int kUploadRows = 64;    // packed pictures go up in bands of this many rows
constexpr int kRepackFrames = 120; // frames an edited picture stays unchanged before it is packed

// How a picture's channels relate, for uploading it as one channel where that loses nothing.
enum class TextureLayout { Rgba, Grey, GreyOpaque, WhiteAlpha };

TextureLayout textureLayout(const Texture& t) {
    bool grey = true, greyOpaque = true,
         whiteAlpha = true; // r = g = b = a; r = g = b, a = 255; r = g = b = 255
    const size_t w = size_t(t.width());
    t.forEachBand(kUploadRows, [&](int, int rows, const uint8_t* p) {
        const uint8_t* end = p + w * size_t(rows) * 4;
        for (; p < end && (grey || greyOpaque || whiteAlpha); p += 4) {
            const bool rgbSame = p[0] == p[1] && p[1] == p[2];
            grey = grey && rgbSame && p[3] == p[0];
            greyOpaque = greyOpaque && rgbSame && p[3] == 255;
            whiteAlpha = whiteAlpha && rgbSame && p[0] == 255;
        }
    });
    if (greyOpaque) return TextureLayout::GreyOpaque; // also covers opaque white
    if (grey) return TextureLayout::Grey;
    if (whiteAlpha) return TextureLayout::WhiteAlpha;
    return TextureLayout::Rgba;
}

constexpr GLuint kInstanceAttr = 4, kInstanceAttrCount = 7; // model matrix 4..7, normal matrix 8..10

void setInstanceAttributes(GLuint instanceBuffer, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = size_t(first) * sizeof(DrawQueue::Instance);
    for (GLuint c = 0; c < kInstanceAttrCount; ++c) {
        glEnableVertexAttribArray(kInstanceAttr + c);
        glVertexAttribPointer(kInstanceAttr + c, c < 4 ? 4 : 3, GL_FLOAT, GL_FALSE,
                              sizeof(DrawQueue::Instance),
                              reinterpret_cast<const void*>(base + size_t(c) * sizeof(Vec4)));
        glVertexAttribDivisor(kInstanceAttr + c, 1);
    }
}

// Identity matrices for draws without per-instance data (particles, lines).
void setConstantInstance() {
    for (GLuint c = 0; c < kInstanceAttrCount; ++c) {
        glDisableVertexAttribArray(kInstanceAttr + c);
        const GLuint col = c < 4 ? c : c - 4;
        Vec4 v(0);
        v[int(col)] = 1.f;
        glVertexAttrib4f(kInstanceAttr + c, v.x, v.y, v.z, v.w);
    }
}

void setVertexAttributes() {
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
}

struct SceneLights {
    Vec3 dir{0, 1, 0};
    Vec3 color{0};
    const Light* directional = nullptr;
    int count = 0;
    Vec4 pos[4];
    Vec4 col[4];
    Vec4 spot[4];
};

// What every mesh program of one camera receives, set on each program the first time the camera uses it.
struct CameraUniforms {
    Mat4 viewProj{1};
    Vec3 eye{0};
    SceneLights lights;
    Vec3 ambientSky{0}, ambientGround{0}, fogColor{0}, fogParams{0};
};

} // namespace

// A full-screen program that only some frames need: built the first time it is asked for (or ahead, with a
// world's programs), once; a build that failed is not tried again.
struct LazyProgram {
    const char* label;
    const char* fragment;
    ShaderProgram program;
    bool failed = false;

    LazyProgram(const char* l, const char* f) : label(l), fragment(f) {}
    ShaderProgram* get() {
        if (!program.valid() && !failed) failed = !program.build(label, shaders::kFullscreenVertex, fragment);
        return program.valid() ? &program : nullptr;
    }
    void abandon() {
        program.abandon();
        failed = false;
    }
};

struct Renderer::Gl {
    ShaderProgram sky, ui;
    // Each costs a software driver about a megabyte once built, so what few frames use is built only then.
    LazyProgram lens{"lens distortion", shaders::kLensFragment};
    LazyProgram color{"colour correction", shaders::kColorFragment};
    LazyProgram overlay{"material overlay", shaders::kOverlayFragment};
    LazyProgram edges{"edge smoothing", shaders::kEdgeSmoothFragment};
    uint64_t effectsWorld = 0; // RenderWorld::id() whose cameras' effect programs were built ahead
    MeshVariants meshes;
    CameraUniforms camera;
    uint64_t cameraStamp = 0;         // bumped per camera drawn
    ShaderProgram* current = nullptr; // the mesh program in use, null after another program was used
    MeshFeatures currentFeatures;
    // The 3D view goes to msaa when multisampling, else to scaled when drawn below the screen's resolution
    // (or when the frame can't take it), else straight to frame, which holds the screen's picture and takes
    // the 2D layer. Edge smoothing reads the view as a texture: scaled's, or a copy of the frame's in
    // smoothSource. On a window the frame is the window's own framebuffer (fbo 0): nothing is copied to the
    // screen at the end.
    RenderTarget frame, msaa, scaled, smoothSource, scratch[2];
    bool framed = false;      // the targets were made for the size, samples, scale and place below
    bool frameWindow = false; // frame is the window's framebuffer
    int samples = 0;
    float scale = 1.f;
    bool smoothing = false;      // the view is smoothed into the frame (only without multisampling)
    int viewW = 0, viewH = 0;    // the size of the 3D targets
    int scratchIdle[2] = {0, 0}; // frames since each scratch target was last used
    int scratchNeedW[2] = {}, scratchNeedH[2] = {}; // the largest rectangle asked of each this frame
    uint64_t frames = 0;                            // frames ended
    uint64_t compilesSeen = 0;                      // ShaderProgram::compiles() when last looked at
    bool compilerHeld = true;                       // compiled since the compiler was last released
    GLuint instanceBuffer = 0;
    GLuint immVao = 0, immVbo = 0, immIbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint emptyVao = 0;
    GLuint runIbo = 0; // the index ranges a celled mesh draws this time, gathered from its own
    std::shared_ptr<Texture> white, flatNormal, softDot;
    DrawQueue queue;
    const Material* bound = nullptr; // the material whose settings the mesh program holds
    OverlayQueue overlay2D;

    bool build();
    void abandon();
    void destroy();
    GLuint texture(const Texture* t);
    bool useMesh(MeshFeatures f);
    bool bindMaterial(const Material& m, const Texture* overrideMain, int fogMode, bool faceted = false);
    void drawBatch(const DrawQueue::Batch& b, int fogMode, Stats& stats);
    uint32_t bindRuns(const DrawQueue::Batch& b);
    LazyProgram& programOf(ImageEffect::Kind kind);
    ShaderProgram& effectProgram(ImageEffect& e, GLuint source);
    bool prepareEffects(const RenderWorld& world, bool smoothing);
    void ensureMesh(const Mesh& m);
    bool ensureFrame(int w, int h, int wantSamples, float wantScale, bool wantSmoothing, bool toWindow);
    RenderTarget& scratchTarget(int i, int w, int h);
    RenderTarget& drawTarget() { return msaa.fbo ? msaa : scaled.fbo ? scaled : frame; }
    // The 3D view without multisampling.
    RenderTarget& resolvedTarget() { return scaled.fbo ? scaled : frame; }
    // With multisampling the resolve target, and with edge smoothing the frame's copy, hold nothing until
    // the end of the frame; either is the 3D view's size, so filtering at its edges reads what a scratch
    // target would. Null otherwise. The window's framebuffer is no texture, so it can't be read from as one.
    RenderTarget* freeUntilEndOfFrame() {
        if (msaa.fbo && resolvedTarget().color) return &resolvedTarget();
        return smoothSource.color ? &smoothSource : nullptr;
    }
};

bool Renderer::Gl::build() {
    using namespace shaders;
    // The commonest mesh program is built up front: a driver that can't build it can't draw the game.
    MeshFeatures common;
    common.bits = MeshFeatures::Lit | MeshFeatures::VertexColors;
    common.fogMode = 1;
    bool ok = meshes.get(common).program && sky.build("sky", kSkyVertex, kSkyFragment) &&
              ui.build("2D", k2DVertex, k2DFragment);
    if (!ok) return false;
    // Lens distortion and colour correction are the effects a game keeps on its view camera: built now,
    // while little else is held, rather than on top of a level. Without them the view is drawn plain.
    lens.get();
    color.get();
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &immVao);
    glGenBuffers(1, &immVbo);
    glGenBuffers(1, &immIbo);
    glBindVertexArray(immVao);
    glBindBuffer(GL_ARRAY_BUFFER, immVbo);
    setVertexAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, immIbo);
    glBindVertexArray(0);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    using V2 = OverlayQueue::Vertex;
    const GLsizei s = sizeof(V2);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(V2, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(V2, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(V2, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, s,
                          reinterpret_cast<const void*>(offsetof(V2, alphaFromRed)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &runIbo);

    if (!white) {
        white = Texture::create(Image(1, 1, 0xFFFFFFFFu), "white");
        flatNormal = Texture::create(Image(1, 1, 0x8080FFFFu), "flat normal");
        softDot = ProceduralTextures::texture(
            ProceduralTextures::radialGradient(32, Vec4(1), Vec4(1, 1, 1, 0)), "soft dot");
        softDot->wrap = Texture::Wrap::Clamp;
    }
    return true;
}

void Renderer::Gl::abandon() {
    for (ShaderProgram* p : {&sky, &ui})
        p->abandon();
    for (LazyProgram* p : {&lens, &color, &overlay, &edges})
        p->abandon();
    effectsWorld = 0;
    meshes.abandon();
    current = nullptr;
    frame = msaa = scaled = smoothSource = scratch[0] = scratch[1] = {};
    framed = frameWindow = false;
    instanceBuffer = immVao = immVbo = immIbo = uiVao = uiVbo = emptyVao = runIbo = 0;
}

void Renderer::Gl::destroy() {
    frame.destroy();
    msaa.destroy();
    scaled.destroy();
    smoothSource.destroy();
    scratch[0].destroy();
    scratch[1].destroy();
    GLuint buffers[] = {instanceBuffer, immVbo, immIbo, uiVbo, runIbo};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {immVao, uiVao, emptyVao};
    glDeleteVertexArrays(3, arrays);
    meshes.clear();
    abandon(); // the programs delete themselves when rebuilt or destroyed
}

GLuint Renderer::Gl::texture(const Texture* tc) {
    if (!tc || tc->empty()) tc = white.get();
    Texture* t = const_cast<Texture*>(tc); // upload book-keeping only
    const uint32_t gen = GpuResources::generation();
    if (t->glId && t->glGeneration == gen && t->uploadedRevision == t->revision()) {
        // A picture left as it is for a while after its upload waits packed on the CPU (tried once a
        // revision; the pack keeps only what halves the bytes).
        if (t->format() == Texture::Format::Rgba && t->packedRevision != t->revision() &&
            frames - t->uploadedFrame >= kRepackFrames) {
            t->packedRevision = t->revision();
            t->packPixels();
        }
        return t->glId;
    }
    if (!t->glId || t->glGeneration != gen) {
        GLuint id = 0;
        glGenTextures(1, &id);
        t->glId = id;
        t->glGeneration = gen;
    }
    glBindTexture(GL_TEXTURE_2D, t->glId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A picture with one channel's worth of content goes up as one channel and is sampled the same through
    // a swizzle: glyph atlases (coverage in all four) and masks (white, coverage in alpha) take a quarter.
    // Coverage pictures already are that one channel and go up as they are kept.
    const bool coverage = t->format() == Texture::Format::Coverage;
    const TextureLayout layout = coverage ? TextureLayout::Grey : textureLayout(*t);
    const int w = t->width(), h = t->height();
    if (coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, t->coverage().data());
    } else if (layout == TextureLayout::Rgba) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        t->forEachBand(kUploadRows, [w](int y, int rows, const uint8_t* rgba) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        });
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        const size_t channel = layout == TextureLayout::WhiteAlpha ? 3 : 0;
        std::vector<uint8_t> one;
        t->forEachBand(kUploadRows, [&](int y, int rows, const uint8_t* rgba) {
            one.resize(size_t(w) * size_t(rows));
            for (size_t i = 0; i < one.size(); ++i)
                one[i] = rgba[i * 4 + channel];
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, rows, GL_RED, GL_UNSIGNED_BYTE, one.data());
        });
    }
    const GLint r = GL_RED, one = GL_ONE;
    const GLint swizzle[4][4] = {
        {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}, {r, r, r, r}, {r, r, r, one}, {one, one, one, r}};
    const GLint* sw = swizzle[int(layout)];
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, sw[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, sw[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, sw[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, sw[3]);
    const bool linear = t->filter == Texture::Filter::Linear;
    const bool mips = t->mipmaps && (w > 1 || h > 1);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    t->gpuBytes = size_t(w) * size_t(h) * (layout == TextureLayout::Rgba ? 4 : 1) * (mips ? 4 : 3) / 3;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? (linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST)
                         : (linear ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = t->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t->uploadedRevision = t->revision();
    t->uploadedFrame = frames;
    // The GPU holds the picture now; the CPU keeps it packed, for reading and for a lost context. A picture
    // edited since it was made is likely to change again: it is packed once it has stayed as it is.
    if (t->revision() == 1 && !coverage) {
        t->packedRevision = 1;
        t->packPixels();
    }
    return t->glId;
}

void Renderer::Gl::ensureMesh(const Mesh& cm) {
    Mesh& m = const_cast<Mesh&>(cm); // upload book-keeping only
    if (!m.gpu.live()) {
        m.gpu.release();
        glGenVertexArrays(1, &m.gpu.vao);
        glGenBuffers(1, &m.gpu.vbo);
        glGenBuffers(1, &m.gpu.ibo);
        m.gpu.generation = GpuResources::generation();
        glBindVertexArray(m.gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.gpu.vbo);
        setVertexAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpu.ibo);
        glBindVertexArray(0);
    }
    if (m.gpu.revision == m.revision()) return;
    m.restoreArrays(); // released after an upload to an earlier context
    const auto vertexBytes = GLsizeiptr(m.vertices.size() * sizeof(Vertex));
    const auto indexBytes = GLsizeiptr(m.indices.size() * sizeof(uint32_t));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, m.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, m.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, m.indices.data(), GL_STATIC_DRAW);
    m.gpu.revision = m.revision();
    if (!m.hasSource()) return;
    // The driver holds its own copy now; the CPU one goes only once both buffers are known to have it.
    GLint vertexHeld = 0, indexHeld = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &vertexHeld);
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &indexHeld);
    if (vertexHeld == vertexBytes && indexHeld == indexBytes) m.releaseArrays();
}

bool Renderer::Gl::ensureFrame(int w, int h, int wantSamples, float wantScale, bool wantSmoothing,
                               bool toWindow) {
    if (framed && frame.w == w && frame.h == h && samples == wantSamples && scale == wantScale &&
        smoothing == (wantSmoothing && !msaa.fbo) && frameWindow == toWindow) {
        // Scratch targets an effect no longer uses go back after a while; one bigger than the last frame
        // needed is made again at that size when next asked for.
        for (int i = 0; i < 2; ++i) {
            RenderTarget& t = scratch[i];
            const bool used = scratchNeedW[i] > 0;
            if (t.fbo && ++scratchIdle[i] > kScratchIdleFrames) t.destroy();
            if (t.fbo && used && (t.w > scratchNeedW[i] || t.h > scratchNeedH[i])) t.destroy();
            scratchNeedW[i] = scratchNeedH[i] = 0;
        }
        return true;
    }
    const int vw = std::max(1, int(std::lround(float(w) * wantScale)));
    const int vh = std::max(1, int(std::lround(float(h) * wantScale)));
    for (int i = 0; i < 2; ++i) { // the effects make them again at the size they need
        scratch[i].destroy();
        scratchIdle[i] = scratchNeedW[i] = scratchNeedH[i] = 0;
    }
    msaa.destroy();
    scaled.destroy();
    smoothSource.destroy();
    frame.destroy();
    samples = wantSamples;
    scale = wantScale;
    viewW = vw;
    viewH = vh;
    if (wantSamples > 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        if (most > 1) msaa.makeMultisampled(vw, vh, std::min(wantSamples, int(most)));
    }
    smoothing = wantSmoothing && !msaa.fbo; // multisampled edges need no more
    // Depth only in the target the 3D view is drawn and depth-tested in; the others take resolved or
    // scaled colour and the 2D layer, which tests no depth. A window takes the view from a target of the
    // same size when it has no depth buffer, or to resolve multisampling (which needs formats that match,
    // and the window's are its own). Smoothing reads the view as a texture.
    const bool viewInFrame = !msaa.fbo && vw == w && vh == h;
    const bool separateView =
        (vw != w || vh != h) || (toWindow && (msaa.fbo || !RenderTarget::windowHasDepth()));
    bool ok = !separateView || scaled.make(vw, vh, !msaa.fbo);
    // Smoothing a view drawn in the frame reads a copy of it: the size of one screen of colour, where a
    // target with depth of its own would also leave the frame's depth buffer idle.
    if (smoothing && !separateView) ok = smoothSource.make(vw, vh, false) && ok;
    frameWindow = toWindow;
    if (toWindow) {
        frame.w = w;
        frame.h = h;
    } else {
        ok = frame.make(w, h, viewInFrame) && ok;
    }
    framed = true; // made as well as the driver could: a failure is logged once, not every frame
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget().fbo);
    glViewport(0, 0, vw, vh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    // The frame's depth is cleared only when the view is drawn in it; nothing else reads it.
    glClear(GL_COLOR_BUFFER_BIT | (viewInFrame ? GL_DEPTH_BUFFER_BIT : 0));
    return ok;
}

// A colour-only target of at least w x h for the image effects: the largest rectangle asked this frame.
RenderTarget& Renderer::Gl::scratchTarget(int i, int w, int h) {
    RenderTarget& t = scratch[i];
    scratchIdle[i] = 0;
    scratchNeedW[i] = std::max(scratchNeedW[i], w);
    scratchNeedH[i] = std::max(scratchNeedH[i], h);
    if (t.fbo && t.w >= w && t.h >= h) return t;
    t.make(scratchNeedW[i], scratchNeedH[i], false);
    return t;
}

Renderer::TargetMemory Renderer::targetMemory() const {
    TargetMemory m;
    const Gl& g = *gl_;
    for (const RenderTarget* t :
         {&g.frame, &g.msaa, &g.scaled, &g.smoothSource, &g.scratch[0], &g.scratch[1]})
        m.bytes += t->bytes();
    m.scratchTargets = (g.scratch[0].fbo ? 1 : 0) + (g.scratch[1].fbo ? 1 : 0);
    m.frameDepth = g.frame.depth != 0;
    m.multisampled = g.msaa.fbo != 0;
    return m;
}

// ---- Renderer ----

Renderer::Renderer() : gl_(std::make_unique<Gl>()) {}

Renderer::Renderer(GlContext& c) : context_(&c), gl_(std::make_unique<Gl>()) { init(); }

Renderer::Renderer(std::unique_ptr<GlContext> c)
    : context_(c.get()), owned_(std::move(c)), gl_(std::make_unique<Gl>()) {
    init();
}

Renderer::~Renderer() {
    if (ready_ && context_ && context_->makeCurrent()) {
        GpuResources::flush();
        gl_->destroy();
    }
    GpuResources::endContext();
    gl_.reset();
    owned_.reset();
}

std::unique_ptr<Renderer> Renderer::offscreen() {
    auto ctx = OffscreenContext::create();
    if (!ctx) return std::make_unique<Renderer>();
    return std::make_unique<Renderer>(std::unique_ptr<GlContext>(std::move(ctx)));
}

Renderer* Renderer::find() { return Engine::exists() ? Engine::get().findSystem<Renderer>() : nullptr; }

bool Renderer::hasContext() const { return ready_; }

bool Renderer::init() {
    ready_ = false;
    if (!context_ || !context_->makeCurrent()) {
        Log::error("Renderer has no GL context: nothing will be drawn");
        return false;
    }
    GpuResources::beginContext();
    if (!gl_->build()) {
        Log::error("Renderer could not build its shaders: nothing will be drawn");
        GpuResources::endContext();
        return false;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::infof("Renderer ready: {} on {}", version ? version : "?", renderer ? renderer : "?");
    ready_ = true;
    lostLogged_ = false;
    return true;
}

void Renderer::contextLost() {
    if (ready_) Log::warning("GL context lost: drawing stops until it is back");
    gl_->abandon();
    GpuResources::endContext();
    ready_ = false;
    haveFrame_ = false;
}

bool Renderer::contextRestored() {
    if (ready_) return true;
    gl_->abandon();
    return init();
}

bool Renderer::ensureReady() {
    if (!ready_ || !context_) return false;
    if (!context_->alive() && !context_->makeCurrent()) {
        if (!lostLogged_) Log::warning("GL context is gone: nothing is drawn");
        lostLogged_ = true;
        contextLost();
        return false;
    }
    return true;
}

namespace {

// Lens distortion is a look only (the view's centre, where the aim is, stays where it is): the graphics
// setting may go without it. Every other effect is drawn at every setting.
bool drawnAtThisSetting(ImageEffect::Kind kind) {
    return kind != ImageEffect::Kind::LensDistortion || RenderSettings::quality().lensDistortion;
}

SceneLights gatherLights(const RenderWorld& world, const Vec3& eye) {
    SceneLights out;
    float best = -1.f;
    struct Near {
        const Light* l;
        float d;
    };
    std::vector<Near> local;
    for (const Light* l : world.lights()) {
        if (l->type == LightType::Directional) {
            float lum = glm::dot(l->radiance(), Vec3(0.3f, 0.59f, 0.11f));
            if (lum > best) {
                best = lum;
                out.directional = l;
            }
        } else {
            float d = glm::length(l->transform().position() - eye) - l->range();
            local.push_back({l, d});
        }
    }
    if (out.directional) {
        out.dir = -out.directional->transform().forward();
        out.color = out.directional->radiance();
    }
    std::sort(local.begin(), local.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    for (const Near& n : local) {
        if (out.count == 4) break;
        const Light* l = n.l;
        out.pos[out.count] = Vec4(l->transform().position(), l->range());
        out.col[out.count] = Vec4(l->radiance(), 0);
        out.spot[out.count] =
            l->type == LightType::Spot
                ? Vec4(l->transform().forward(), std::cos(l->spotAngle() * 0.5f * math::kDeg2Rad))
                : Vec4(0, 0, 1, -2.f);
        ++out.count;
    }
    return out;
}

void applyCull(CullMode c) {
    if (c == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(c == CullMode::Back ? GL_BACK : GL_FRONT);
}

void applyBlend(BlendMode b) {
    if (b == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (b == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Rect scaledRect(const Rect& r, const Vec2& k) { return {r.x * k.x, r.y * k.y, r.w * k.x, r.h * k.y}; }

} // namespace

// What one camera draws with: its pixel rectangle, pose, lights, sky and fog, and its live image effects.
struct Renderer::View {
    const Camera& camera;
    const RenderSettings& env;
    int x = 0, y = 0, w = 0, h = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0; // the pixels drawn: the viewport within the camera's draw clip
    Vec3 eye{0};
    Mat4 viewProj{1};
    SceneLights lights;
    Vec3 sunDir{0, 1, 0};
    int fogMode = 0;
    std::vector<ImageEffect*> effects;

    // `toView` turns screen pixels into the 3D target's.
    View(const Camera& cam, const RenderWorld& world, const RenderSettings& settings, const Vec2& toView)
        : camera(cam), env(settings) {
        const Rect pr = scaledRect(cam.pixelRect(), toView);
        x = int(std::lround(pr.x));
        y = int(std::lround(pr.y));
        w = int(std::lround(pr.x + pr.w)) - x;
        h = int(std::lround(pr.y + pr.h)) - y;
        if (w <= 0 || h <= 0) return;
        eye = cam.transform().position();
        viewProj = cam.viewProjectionMatrix();
        lights = gatherLights(world, eye);
        sunDir = env.sun ? env.sunDirectionNow() : (lights.directional ? lights.dir : env.sunDirectionNow());
        fogMode = int(env.fogMode);
        for (ImageEffect* e : cam.object().getComponents<ImageEffect>()) {
            if (!e->isActiveAndEnabled() || !drawnAtThisSetting(e->kind())) continue;
            if (auto* m = dynamic_cast<MaterialEffect*>(e); m && m->fade() <= 0.f) continue;
            effects.push_back(e);
        }
        clipTo(cam, toView);
    }

    // The drawn pixels: the camera's draw clip, grown by what its image effects read from beyond it.
    void clipTo(const Camera& cam, const Vec2& toView) {
        sx = x, sy = y, sw = w, sh = h;
        if (!cam.hasDrawClip()) return;
        const Rect c = scaledRect(cam.drawClip(), toView);
        Rect need{(c.x - float(x)) / float(w), (c.y - float(y)) / float(h), c.w / float(w), c.h / float(h)};
        int pad = 0; // a pixel more where an effect samples between pixels
        for (auto e = effects.rbegin(); e != effects.rend(); ++e) {
            if ((*e)->kind() != ImageEffect::Kind::LensDistortion)
                continue; // the others read their own pixel
            const Rect from = static_cast<const LensDistortion&>(**e).sourceRect(need);
            const float x0 = std::min(need.x, from.x), y0 = std::min(need.y, from.y);
            const float x1 = std::max(need.x + need.w, from.x + from.w);
            const float y1 = std::max(need.y + need.h, from.y + from.h);
            need = {x0, y0, x1 - x0, y1 - y0};
            pad = 1;
        }
        const int x0 = std::max(x, x + int(std::floor(need.x * float(w))) - pad);
        const int y0 = std::max(y, y + int(std::floor(need.y * float(h))) - pad);
        const int x1 = std::min(x + w, x + int(std::ceil((need.x + need.w) * float(w))) + pad);
        const int y1 = std::min(y + h, y + int(std::ceil((need.y + need.h) * float(h))) + pad);
        sx = x0, sy = y0, sw = std::max(0, x1 - x0), sh = std::max(0, y1 - y0);
    }
    bool empty() const { return w <= 0 || h <= 0 || sw <= 0 || sh <= 0; }
};

namespace {
bool coversScreen(const Camera& c) {
    const Rect& r = c.viewport();
    const bool opaque = c.clearFlags == CameraClear::Sky || c.clearFlags == CameraClear::SolidColor;
    return opaque && r.x <= 0.f && r.y <= 0.f && r.x + r.w >= 1.f && r.y + r.h >= 1.f;
}
} // namespace

void Renderer::setEdgeSmoothing(bool on) {
    edgeSmoothing_ = on;
    // Built now rather than on a level's first frame, on top of everything the level holds.
    if (on && ready_ && ensureReady()) gl_->edges.get();
}

void Renderer::setRenderScale(float scale) {
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.f) : 1.f;
}

void Renderer::render() {
    render(Engine::exists() ? Engine::get().scene().findSystem<RenderWorld>() : nullptr);
}

void Renderer::render(const RenderWorld* world) {
    frameDrawn_ = false;
    stats_ = {};
    if (!drawing_ || !ensureReady()) return;
    const auto t0 = std::chrono::steady_clock::now();
    if (!beginFrame3D()) return;
    if (world) {
        const RenderSettings& env = world->activeSettings();
        // The world's programs come in one burst, so the compiler can go before the drawing adds its own.
        const bool meshPrograms = gl_->meshes.prepare(*world, int(env.fogMode));
        if (gl_->prepareEffects(*world, gl_->smoothing) || meshPrograms) releaseCompiler();
        const std::vector<Camera*> cams = world->camerasByDepth();
        // A camera that fills the whole screen with sky or colour hides every camera drawn before it.
        size_t first = 0;
        for (size_t i = 0; i < cams.size(); ++i)
            if (coversScreen(*cams[i])) first = i;
        stats_.hiddenCameras = int(first);
        for (size_t i = first; i < cams.size(); ++i)
            renderCamera(*cams[i], *world, env);
    }
    frameDrawn_ = true;
    stats_.submitMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

template <class F> void Renderer::timed(const std::string& where, const char* pass, F&& run) {
    if (!passTiming_) {
        run();
        return;
    }
    glFinish(); // what came before is not this pass's
    const auto t0 = std::chrono::steady_clock::now();
    run();
    glFinish();
    passTimes_.add(where, pass,
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
}

bool Renderer::beginFrame3D() {
    Gl& g = *gl_;
    GpuResources::flush();
    const int sw = Screen::width(), sh = Screen::height();
    const bool toWindow = drawToWindow_ && context_->onScreen();
    if (!g.ensureFrame(sw, sh, msaaSamples_, renderScale_, edgeSmoothing_, toWindow)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, g.drawTarget().fbo);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g.viewW, g.viewH);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    timed("frame", "clear", [] { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); });
    glFrontFace(GL_CW); // our triangles are clockwise seen from the front
    return true;
}

void Renderer::renderCamera(const Camera& cam, const RenderWorld& world, const RenderSettings& env) {
    Gl& g = *gl_;
    const Vec2 toView(float(g.viewW) / float(std::max(1, g.frame.w)),
                      float(g.viewH) / float(std::max(1, g.frame.h)));
    const View view(cam, world, env, toView);
    if (view.empty()) return;
    ++stats_.cameras;
    g.queue.build(cam, world);
    stats_.culled += g.queue.culledRenderers;

    glBindFramebuffer(GL_FRAMEBUFFER, g.drawTarget().fbo);
    glViewport(view.x, view.y, view.w, view.h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.sx, view.sy, view.sw, view.sh);
    glDepthMask(GL_TRUE);
    const std::string where = passTiming_ ? "camera \"" + cam.object().name() + "\"" : std::string();
    timed(where, "clear", [&] { clearPass(view); });
    timed(where, "opaque", [&] { opaquePass(view); });
    timed(where, "sky", [&] { skyPass(view); });
    timed(where, "transparent", [&] { transparentPass(view); });
    timed(where, "effects", [&] { effectsPass(view); });
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::clearPass(const View& v) {
    switch (v.camera.clearFlags) {
    case CameraClear::Sky:
        glClear(GL_DEPTH_BUFFER_BIT);
        break; // skyPass fills what stays uncovered
    case CameraClear::SolidColor: {
        const Vec4& c = v.camera.backgroundColor;
        glClearColor(c.x, c.y, c.z, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
}

// The sky on the far plane behind the opaque things, shaded only where they left the view open.
void Renderer::skyPass(const View& v) {
    if (v.camera.clearFlags != CameraClear::Sky) return;
    Gl& g = *gl_;
    const RenderSettings& env = v.env;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    g.sky.use();
    g.sky.set("uInvViewProj", glm::inverse(v.viewProj));
    g.sky.set("uCameraPos", v.eye);
    g.sky.set("uZenith", env.skyZenith);
    g.sky.set("uHorizon", env.skyHorizon);
    g.sky.set("uGround", env.skyGround);
    g.sky.set("uSunDir", v.sunDir);
    g.sky.set("uSunColor", env.sunColor);
    g.sky.set("uSunCos", std::cos(std::clamp(env.sunSize, 0.f, 30.f) * 0.5f * math::kDeg2Rad));
    g.sky.set("uFog", v.fogMode != 0 ? 1 : 0);
    g.sky.set("uFogColor", env.fogColor);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    g.current = nullptr; // the transparent pass takes up a mesh program and binds its materials afresh
    g.bound = nullptr;
}

// Puts the program of these features in use, with this camera's values if it hasn't had them yet.
bool Renderer::Gl::useMesh(MeshFeatures f) {
    if (current && currentFeatures.key() == f.key()) return true;
    MeshVariants::Variant& v = meshes.get(f);
    ShaderProgram* p = v.program.get();
    if (!p) return false;
    p->use();
    current = p;
    currentFeatures = f;
    bound = nullptr; // material values live in the program
    if (v.stamp == cameraStamp) return true;
    v.stamp = cameraStamp;
    const CameraUniforms& c = camera;
    p->set("uViewProj", c.viewProj);
    p->set("uCameraPos", c.eye);
    p->set("uLightDir", c.lights.dir);
    p->set("uLightColor", c.lights.color);
    p->set("uAmbientSky", c.ambientSky);
    p->set("uAmbientGround", c.ambientGround);
    p->set("uPointCount", c.lights.count);
    if (c.lights.count) {
        p->setArray("uPointPos", c.lights.pos, c.lights.count);
        p->setArray("uPointColor", c.lights.col, c.lights.count);
        p->setArray("uSpotDir", c.lights.spot, c.lights.count);
    }
    p->set("uFogColor", c.fogColor);
    p->set("uFogParams", c.fogParams);
    return true;
}

// False when the material's program can't be built: its draw is skipped.
bool Renderer::Gl::bindMaterial(const Material& m, const Texture* overrideMain, int fogMode, bool faceted) {
    if (!useMesh(MeshFeatures::of(m, fogMode, overrideMain != nullptr, faceted))) return false;
    if (&m == bound && !overrideMain) return true;
    bound = overrideMain ? nullptr : &m;
    ShaderProgram& p = *current;
    p.set("uColor", m.color());
    p.set("uEmission", m.emission);
    p.set("uAlphaCutoff", m.alphaCutoff);
    const Vec2 ms = m.textureScale(Material::mainTex()), mo = m.textureOffset(Material::mainTex());
    const Vec2 bs = m.textureScale(Material::bumpMap()), bo = m.textureOffset(Material::bumpMap());
    p.set("uMainST", Vec4(ms, mo));
    p.set("uBumpST", Vec4(bs, bo));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture(overrideMain ? overrideMain : m.mainTexture().get()));
    static const Name bumpScale("_BumpScale");
    auto bump = m.texture(Material::bumpMap());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture(bump ? bump.get() : flatNormal.get()));
    glActiveTexture(GL_TEXTURE0);
    p.set("uBumpScale", m.getFloat(bumpScale, 1.f));
    applyCull(m.cull);
    applyBlend(m.blend);
    return true;
}

void Renderer::Gl::drawBatch(const DrawQueue::Batch& b, int fogMode, Stats& stats) {
    ensureMesh(*b.mesh);
    if (!bindMaterial(*b.material, nullptr, fogMode, b.mesh->faceted())) return;
    glBindVertexArray(b.mesh->gpu.vao);
    setInstanceAttributes(instanceBuffer, b.firstInstance);
    const uint32_t count = b.runCount ? bindRuns(b) : b.range.count;
    const size_t start = b.runCount ? 0 : b.range.start;
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(start * sizeof(uint32_t)),
                            GLsizei(b.instanceCount));
    if (b.runCount) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.mesh->gpu.ibo); // the vertex array's own again
    ++stats.drawCalls;
    ++stats.batches;
    stats.instances += int(b.instanceCount);
    stats.triangles += long(count / 3) * long(b.instanceCount);
}

// A celled mesh's ranges for this draw, copied one after the other from its index buffer into the runs
// buffer, which its vertex array (bound) then reads. Fresh storage each time, so indices a draw still waits
// on are never written over. Returns the count of indices.
uint32_t Renderer::Gl::bindRuns(const DrawQueue::Batch& b) {
    uint32_t total = 0;
    for (uint32_t k = 0; k < b.runCount; ++k)
        total += queue.runs[b.firstRun + k].count;
    glBindBuffer(GL_COPY_READ_BUFFER, b.mesh->gpu.ibo);
    glBindBuffer(GL_COPY_WRITE_BUFFER, runIbo);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(total * sizeof(uint32_t)), nullptr, GL_STREAM_DRAW);
    GLintptr at = 0;
    for (uint32_t k = 0; k < b.runCount; ++k) {
        const SubMesh& r = queue.runs[b.firstRun + k];
        const GLsizeiptr bytes = GLsizeiptr(r.count * sizeof(uint32_t));
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, GLintptr(r.start * sizeof(uint32_t)),
                            at, bytes);
        at += bytes;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, runIbo);
    return total;
}

// Sets the mesh program up for this camera (also used by the transparent pass), then draws the batches.
void Renderer::opaquePass(const View& v) {
    Gl& g = *gl_;
    const RenderSettings& env = v.env;
    const SceneLights& lights = v.lights;
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.queue.instances.size() * sizeof(DrawQueue::Instance)),
                 g.queue.instances.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    g.camera = {v.viewProj,
                v.eye,
                lights,
                env.ambientSky * env.ambientIntensity,
                env.ambientGround * env.ambientIntensity,
                env.fogColor,
                Vec3(env.fogStart, env.fogEnd, env.fogDensity)};
    ++g.cameraStamp;
    g.current = nullptr;
    g.bound = nullptr;
    for (const DrawQueue::Batch& b : g.queue.opaque)
        g.drawBatch(b, v.fogMode, stats_);
}

// Far to near: mesh batches of one instance, and the particle and line quads the queue built, which go
// up in one buffer per camera.
void Renderer::transparentPass(const View& v) {
    Gl& g = *gl_;
    const DrawQueue& q = g.queue;
    if (!q.indices.empty()) {
        glBindVertexArray(g.immVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.immVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(q.vertices.size() * sizeof(Vertex)), q.vertices.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(q.indices.size() * sizeof(uint32_t)),
                     q.indices.data(), GL_STREAM_DRAW);
    }
    for (const DrawQueue::Transparent& t : q.transparent) {
        if (t.kind == DrawQueue::Transparent::Kind::Mesh) {
            g.drawBatch(t.batch, v.fogMode, stats_);
            continue;
        }
        if (t.indexCount == 0) continue;
        if (!g.bindMaterial(*t.material, t.softDot ? g.softDot.get() : nullptr, v.fogMode)) continue;
        glDisable(GL_CULL_FACE); // camera-facing strips have no back to hide
        g.bound = nullptr;
        glBindVertexArray(g.immVao);
        setConstantInstance();
        glDrawElements(GL_TRIANGLES, GLsizei(t.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(t.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
        stats_.triangles += long(t.indexCount / 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The camera's drawn pixels are copied out (resolving multisampling), each effect reads the last result
// and writes the next, and the last writes back where the camera drew. With multisampling the frame is free
// until the end-of-frame resolve, so it holds the first copy; scratch targets the size of the drawn pixels
// hold the rest.
void Renderer::effectsPass(const View& v) {
    Gl& g = *gl_;
    // An effect whose program couldn't be built is left out (its build failure is logged).
    std::vector<ImageEffect*> effects;
    for (ImageEffect* e : v.effects)
        if (g.programOf(e->kind()).get()) effects.push_back(e);
    if (effects.empty()) return;
    RenderTarget& draw = g.drawTarget();
    struct Surface {
        RenderTarget* target;
        int x, y; // where the camera's viewport starts in the target (negative in a scratch target when the
                  // copied pixels start inside the viewport)
    };
    // What is copied: the drawn pixels and, within the viewport, the ring of one pixel that filtering at
    // their edge reads.
    const int cx0 = std::max(v.x, v.sx - 1), cy0 = std::max(v.y, v.sy - 1);
    const int cw = std::min(v.x + v.w, v.sx + v.sw + 1) - cx0,
              ch = std::min(v.y + v.h, v.sy + v.sh + 1) - cy0;
    const size_t n = effects.size();
    const int scratchX = v.x - cx0, scratchY = v.y - cy0; // the copied pixels start at (0, 0) in scratch
    Surface pool[2];
    glDisable(GL_SCISSOR_TEST); // the scissor holds the drawn pixels, which a copy to (0, 0) misses
    if (RenderTarget* free = g.freeUntilEndOfFrame()) {
        pool[0] = {free, v.x, v.y};
        if (n > 1) pool[1] = {&g.scratchTarget(0, cw, ch), scratchX, scratchY};
        RenderTarget::blit(draw, *free, cx0, cy0, cw, ch);
    } else {
        pool[0] = {&g.scratchTarget(0, cw, ch), scratchX, scratchY};
        if (n > 1) pool[1] = {&g.scratchTarget(1, cw, ch), scratchX, scratchY};
        RenderTarget::blitTo(draw, cx0, cy0, *pool[0].target, 0, 0, cw, ch);
    }
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(g.emptyVao);
    int src = 0;
    for (size_t i = 0; i < n; ++i) {
        const Surface& in = pool[src];
        const Surface out = i + 1 == n ? Surface{&draw, v.x, v.y} : pool[1 - src];
        glBindFramebuffer(GL_FRAMEBUFFER, out.target->fbo);
        glViewport(out.x, out.y, v.w, v.h);
        glScissor(out.x + v.sx - v.x, out.y + v.sy - v.y, v.sw,
                  v.sh); // the drawn pixels, where out holds them
        const float tw = float(in.target->w), th = float(in.target->h);
        const Vec4 srcRect(float(in.x) / tw, float(in.y) / th, float(v.w) / tw, float(v.h) / th);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, in.target->color);
        ShaderProgram& prog = g.effectProgram(*effects[i], in.target->color);
        prog.use();
        prog.set("uSource", 0);
        prog.set("uSourceRect", srcRect);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        src = 1 - src;
    }
    glBindVertexArray(0);
}

LazyProgram& Renderer::Gl::programOf(ImageEffect::Kind kind) {
    switch (kind) {
    case ImageEffect::Kind::LensDistortion:
        return lens;
    case ImageEffect::Kind::ColorCorrection:
        return color;
    case ImageEffect::Kind::Material:
        break;
    }
    return overlay;
}

// The programs a world's cameras' effects (switched on or not) and edge smoothing will draw with, built on
// the world's first frame with its mesh programs. True when one was built.
bool Renderer::Gl::prepareEffects(const RenderWorld& world, bool smooth) {
    if (effectsWorld == world.id()) return false;
    effectsWorld = world.id();
    const uint64_t before = ShaderProgram::compiles();
    for (const Camera* cam : world.cameras())
        for (ImageEffect* e : cam->object().getComponents<ImageEffect>())
            if (drawnAtThisSetting(e->kind())) programOf(e->kind()).get();
    if (smooth) edges.get();
    return ShaderProgram::compiles() != before;
}

// The program of one image effect (built), in use with the effect's own settings and textures bound.
ShaderProgram& Renderer::Gl::effectProgram(ImageEffect& e, GLuint source) {
    switch (e.kind()) {
    case ImageEffect::Kind::LensDistortion: {
        auto& ld = static_cast<LensDistortion&>(e);
        ShaderProgram& lens = this->lens.program;
        lens.use();
        lens.set("uCenter", ld.center);
        lens.set("uIntensity", ld.intensity());
        lens.set("uScale", ld.scale());
        return lens;
    }
    case ImageEffect::Kind::ColorCorrection: {
        auto& cc = static_cast<ColorCorrection&>(e);
        GLuint lut = texture(cc.lookup().get());
        ShaderProgram& color = this->color.program;
        color.use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, lut);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        color.set("uLookup", 1);
        color.set("uRamp", cc.mode() == ColorCorrection::Mode::LuminanceRamp ? 1 : 0);
        color.set("uSaturation", cc.saturation());
        return color;
    }
    case ImageEffect::Kind::Material: {
        auto& me = static_cast<MaterialEffect&>(e);
        GLuint tex = texture(me.material->mainTexture().get());
        ShaderProgram& overlay = this->overlay.program;
        overlay.use();
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tex);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        overlay.set("uMainTex", 1);
        const Vec2 ms = me.material->textureScale(Material::mainTex());
        const Vec2 mo = me.material->textureOffset(Material::mainTex());
        overlay.set("uMainST", Vec4(ms, mo));
        overlay.set("uColor", me.material->color());
        overlay.set("uFade", me.fade());
        return overlay;
    }
    }
    return overlay.program;
}

// The view into the frame through the edge-smoothing program: from the scaled target, or from a copy of
// the frame when the view was drawn there. False, nothing drawn, when the program or the copy's target
// couldn't be made.
bool Renderer::smoothEdges() {
    Gl& g = *gl_;
    const RenderTarget& source = g.scaled.fbo ? g.scaled : g.smoothSource;
    ShaderProgram* edges = g.edges.get();
    if (!source.color || !edges) return false;
    if (&source == &g.smoothSource) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frame.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, source.fbo);
        glBlitFramebuffer(0, 0, g.viewW, g.viewH, 0, 0, g.viewW, g.viewH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.frame.fbo);
    glViewport(0, 0, g.frame.w, g.frame.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    edges->use();
    edges->set("uSource", 0);
    edges->set("uTexel", Vec2(1.f / float(g.viewW), 1.f / float(g.viewH)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.color);
    glBindVertexArray(g.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    g.current = nullptr;
    return true;
}

// The frame's Draw2D quads over the resolved 3D view, drawn as if in the order they were drawn.
void Renderer::overlayPass() {
    const auto& quads = Draw2D::quads();
    if (quads.empty()) return;
    Gl& g = *gl_;
    const int sw = g.frame.w, sh = g.frame.h;
    // UI is laid out for the screen size it was given.
    const float scaleX = float(sw) / float(Screen::width()), scaleY = float(sh) / float(Screen::height());
    g.overlay2D.build(quads, Vec2(scaleX, scaleY));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.ui.use();
    g.ui.set("uScreen", Vec2(float(sw) / scaleX, float(sh) / scaleY));
    g.ui.set("uTex", 0);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    const auto& verts = g.overlay2D.vertices;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(OverlayQueue::Vertex)), verts.data(),
                 GL_STREAM_DRAW);
    for (const OverlayQueue::Run& run : g.overlay2D.runs) {
        const Rect& clip = run.clip;
        if (clip.w >= 0.f) {
            const OverlayQueue::Box box = OverlayQueue::scissor(clip, Vec2(scaleX, scaleY));
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x, box.y, box.w, box.h);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, g.texture(run.texture));
        glDrawArrays(GL_TRIANGLES, GLint(run.firstVertex), GLsizei(run.vertexCount));
        ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::endFrame() {
    if (frameDrawn_ && ready_) {
        Gl& g = *gl_;
        const int sw = g.frame.w, sh = g.frame.h;
        glDisable(GL_SCISSOR_TEST);
        // Resolve the multisampling or smooth the edges, scale the view up to the screen; the 2D layer goes
        // on top at full size.
        if (g.msaa.fbo || g.scaled.fbo || g.smoothing)
            timed("frame", "resolve", [&] {
                if (g.msaa.fbo) RenderTarget::blit(g.msaa, g.resolvedTarget(), 0, 0, g.viewW, g.viewH);
                // Without the smoothing's program a view of its own is still copied to the screen.
                const bool smoothed = g.smoothing && smoothEdges();
                if (!smoothed && g.scaled.fbo) {
                    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.scaled.fbo);
                    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.frame.fbo);
                    glBlitFramebuffer(0, 0, g.viewW, g.viewH, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
                }
            });
        glBindFramebuffer(GL_FRAMEBUFFER, g.frame.fbo);
        glViewport(0, 0, sw, sh);
        timed("frame", "overlay", [&] { overlayPass(); });
        haveFrame_ = true;
        if (!pendingScreenshot_.empty()) {
            if (!saveScreenshot(pendingScreenshot_)) screenshotFailed_ = true;
            pendingScreenshot_.clear();
        }
        if (context_->onScreen()) {
            if (!g.frameWindow) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frame.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
            }
            timed("frame", "present", [&] { context_->present(); });
            // What the window showed is gone once shown: only a frame of our own can be read back later.
            if (g.frameWindow) haveFrame_ = false;
        }
        ++g.frames;
        if (passTiming_) passTimes_.endFrame();
        // Programs are compiled in bursts (the renderer's start, a material's or effect's first use, all in
        // one frame): once a frame has passed without one, the driver may free what its compiler keeps.
        const uint64_t compiles = ShaderProgram::compiles();
        if (compiles != g.compilesSeen) {
            g.compilesSeen = compiles;
            g.compilerHeld = true;
        } else if (g.compilerHeld) {
            releaseCompiler();
        }
    }
    Draw2D::clear();
    frameDrawn_ = false;
}

void Renderer::releaseCompiler() {
    ShaderProgram::releaseCompiler();
    gl_->compilesSeen = ShaderProgram::compiles();
    gl_->compilerHeld = false;
    ++compilerReleases_;
}

void Renderer::finish() {
    if (ready_ && ensureReady()) glFinish();
}

Image Renderer::readPixels() {
    if (!ready_ || !haveFrame_ || !gl_->framed || !ensureReady()) return {};
    Image img(gl_->frame.w, gl_->frame.h, 0u);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->frame.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
}

bool Renderer::saveScreenshot(const std::string& path) {
    Image img = readPixels();
    if (img.empty()) {
        Log::errorf("Screenshot '{}' not written: nothing has been drawn (no GL context?)", path);
        return false;
    }
    if (!PngWriter::write(img, path)) return false;
    Log::infof("Screenshot written to {} ({} x {})", path, img.width, img.height);
    return true;
}

} // namespace eng
