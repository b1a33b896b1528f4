#pragma once
#include "engine/core/System.h"
#include "engine/render/Image.h"
#include "engine/render/PassTimes.h"

#include <algorithm>
#include <memory>
#include <string>

namespace eng {

class Camera;
class GlContext;
class RenderSettings;
class RenderWorld;

/// The GL ES 3.0 renderer, an engine-wide system. At the render point it draws every enabled camera of
/// the running scene by depth (sky or clear, opaque batches, transparent things back to front, the
/// camera's image effects) into the frame (the window's framebuffer, or one of its own); at the end of the
/// frame it lays the frame's Draw2D quads over that, clears the list, writes a screenshot if one was asked
/// for, and shows the frame.
/// Without a context (none made, or lost) it draws nothing and never fails.
class Renderer : public System {
  public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int batches = 0;   // instanced mesh draws
        int instances = 0; // meshes drawn through batches
        int culled = 0;
        int hiddenCameras = 0; // live cameras not drawn: a full-screen camera above hides them
        long triangles = 0;
        double submitMs = 0; // CPU time of the last render()
    };

    /// A renderer with no context: it keeps the frame's lists in order and draws nothing.
    Renderer();
    /// Draws with a context someone else owns (the window), which must outlive the renderer.
    explicit Renderer(GlContext& context);
    /// Draws with a context of its own.
    explicit Renderer(std::unique_ptr<GlContext> context);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// A renderer on an offscreen context (EGL surfaceless, else SDL's offscreen window). When neither
    /// exists it still returns a renderer, one that draws nothing.
    static std::unique_ptr<Renderer> offscreen();
    /// The running engine's renderer, or null.
    static Renderer* find();

    /// Draws the running scene's render world.
    void render() override;
    /// Draws a render world's cameras by depth into the frame; null leaves the frame cleared.
    void render(const RenderWorld* world);
    void endFrame() override;

    /// A GL context is ready to draw with.
    bool hasContext() const;
    /// Headless runs draw only the frames someone looks at; the others skip the GPU work.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// Multisampled anti-aliasing of the 3D view: 0 or 1 is off, 4 is smooth; capped to what the GPU has.
    void setMsaaSamples(int samples) { msaaSamples_ = samples < 2 ? 0 : std::min(samples, 16); }
    int msaaSamples() const { return msaaSamples_; }
    /// Smooths the 3D view's edges with a filter on its way to the screen, for a fraction of what
    /// multisampling costs in time and memory. Multisampling, when on, takes its place.
    void setEdgeSmoothing(bool on);
    bool edgeSmoothing() const { return edgeSmoothing_; }
    /// The 3D view is drawn at this share of the screen's resolution (0.5..1) and scaled up under the 2D
    /// layer, which stays sharp.
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    /// On a window, the frame is drawn in the window's own framebuffer (no copy to the screen at the end).
    /// Off, it is drawn in a target of the renderer's, which stays readable after it was shown: for a
    /// screenshot taken after the run.
    void setDrawToWindow(bool on) { drawToWindow_ = on; }
    /// Waits until the GPU has drawn everything asked of it. A window shows (and so draws) each frame when
    /// it is presented; an offscreen surface may hold a frame's work back until something reads it, so a
    /// measurement of whole frames calls this after each.
    void finish();
    /// The last finished frame, row 0 at the bottom. Empty without a context or before the first frame.
    Image readPixels();
    /// Writes the last finished frame as a PNG. False (logged) without a picture or on a write error.
    [[nodiscard]] bool saveScreenshot(const std::string& path);
    /// Writes a screenshot at the end of the current frame.
    void requestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
    bool screenshotFailed() const { return screenshotFailed_; }

    /// The platform lost the context: every GL object is forgotten and nothing is drawn until restored.
    void contextLost();
    /// The context is back (or a new one is current): rebuilds what the renderer needs; meshes and textures
    /// upload again on first use. False when it still can't draw.
    bool contextRestored();

    const Stats& stats() const { return stats_; }
    /// Times each pass of each camera and of the frame (the driver finishes every pass before the next is
    /// timed, so the frames run slower while on); read at the end with passTimes().
    void setPassTiming(bool on) { passTiming_ = on; }
    const PassTimes& passTimes() const { return passTimes_; }
    /// Times the shader compiler was let go: once a frame has passed without a compile, after each burst.
    int compilerReleases() const { return compilerReleases_; }

    /// The renderer's own render targets as they stand: the frame, the multisampled view and the scratch
    /// targets image effects made (only while an effect runs, at the size its camera needs).
    struct TargetMemory {
        long bytes = 0;
        int scratchTargets = 0;
        bool frameDepth = false; // the 3D view draws straight into the frame
        bool multisampled = false;
    };
    TargetMemory targetMemory() const;

  private:
    struct Gl;
    struct View;
    bool init();
    bool ensureReady();
    // The passes, in order. The draw queue has built everything on the CPU; these only submit it.
    bool beginFrame3D();
    void renderCamera(const Camera& camera, const RenderWorld& world, const RenderSettings& env);
    void clearPass(const View& view); // sky, solid colour or depth only
    void opaquePass(const View& view);
    void skyPass(const View& view); // after the opaque pass, behind it
    void transparentPass(const View& view);
    void effectsPass(const View& view);
    // Lets the driver free what its shader compiler keeps, and notes that it has.
    void releaseCompiler();
    void overlayPass(); // the frame's Draw2D quads over the 3D view
    bool smoothEdges(); // the view into the frame, its edges smoothed

    GlContext* context_ = nullptr;
    std::unique_ptr<GlContext> owned_;
    std::unique_ptr<Gl> gl_;
    bool ready_ = false;
    bool drawing_ = true;
    int msaaSamples_ = 0;
    bool edgeSmoothing_ = false;
    float renderScale_ = 1.f;
    bool drawToWindow_ = true;
    bool frameDrawn_ = false;
    bool haveFrame_ = false;
    bool lostLogged_ = false;
    bool screenshotFailed_ = false;
    int compilerReleases_ = 0;
    bool passTiming_ = false;
    PassTimes passTimes_;
    // Runs one pass, timed into passTimes_ under `where` when pass timing is on.
    template <class F> void timed(const std::string& where, const char* pass, F&& run);
    std::string pendingScreenshot_;
    Stats stats_;
};

} // namespace eng
