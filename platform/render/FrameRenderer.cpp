#include "platform/render/FrameRenderer.h"

#include "platform/ar/CameraDevice.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/media/MeshRenderer.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Painter.h"
#include "platform/render/SignView.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace zq {

FrameRenderer::FrameRenderer(Engine& engine, std::shared_ptr<GlyphRasteriser> glyphs)
    : engine_(engine), glyphs_(std::move(glyphs)), text_(glyphs_ ? std::make_unique<TextPainter>(glyphs_) : nullptr)
{
}

FrameRenderer::~FrameRenderer() = default;

FrameRenderer& FrameRenderer::install(Engine& engine, std::shared_ptr<GlyphRasteriser> glyphs)
{
    return engine.installService(std::make_shared<FrameRenderer>(engine, std::move(glyphs)));
}

FrameRenderer* FrameRenderer::find(Engine& engine) { return engine.findService<FrameRenderer>(); }

std::uint64_t FrameRenderer::addFrameDrawnListener(FrameDrawnListener fn)
{
    listeners_.push_back({nextListener_, std::move(fn)});
    return nextListener_++;
}

bool FrameRenderer::removeFrameDrawnListener(std::uint64_t id)
{
    auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners_.end())
        return false;
    listeners_.erase(it);
    return true;
}

std::shared_ptr<const Texture> FrameRenderer::cameraPicture()
{
    auto* camera = engine_.findService<CameraDevice>();
    if (!camera || !camera->isRunning())
        return nullptr;
    return camera->frame().picture;
}

namespace {

// The four corners of a sign's face in its target's space (x across, z up the picture), from the
// top left, clockwise as seen.
void signCorners(float widthMetres, const Texture& picture, Vec3 (&out)[4])
{
    const float w = widthMetres > 0 ? widthMetres : 0.2f;
    const float h = picture.width() > 0 ? w * float(picture.height()) / float(picture.width()) : w;
    out[0] = {-w / 2, 0, h / 2};
    out[1] = {w / 2, 0, h / 2};
    out[2] = {w / 2, 0, -h / 2};
    out[3] = {-w / 2, 0, -h / 2};
}

} // namespace

void FrameRenderer::drawCameraView(Painter& p)
{
    auto* camera = engine_.findService<CameraDevice>();
    const bool running = camera && camera->isRunning();
    const int w = fb_.width(), h = fb_.height();
    std::shared_ptr<const Texture> picture = running ? camera->frame().picture : nullptr;
    if (picture && picture->empty())
        picture = nullptr;
    // The camera model of this frame, which taps are cast back through too (currentArView).
    view_ = currentArView(engine_, w, h);
    if (picture) {
        // Fills the screen, cropping the picture's longer side, as a phone's camera preview does.
        // Shown under the frame by the host, it leaves the framebuffer see-through.
        const float cw = w / view_.scale, ch = h / view_.scale;
        if (cameraBelow_) {
            fb_.clear(0, 0, 0, 0);
        } else {
            try {
                p.blit(*picture, 0, 0, float(w), float(h), view_.cropX, view_.cropY, cw, ch, Color::white());
            } catch (const std::exception& e) {
                drawFailed(nullptr, e);
            }
        }
    } else if (running) {
        // No picture from the device (headless): a neutral street-grey view, so that pictures
        // of the screen make sense.
        fb_.clear(112, 116, 120);
    } else {
        return; // the camera is off: the background stays black
    }
    if (heldSigns_ == HeldSigns::Never || (heldSigns_ == HeldSigns::WhenNoPicture && picture))
        return;
    for (ImageTargetBehaviour* t : engine_.scene().findObjectsOfType<ImageTargetBehaviour>()) {
        if (!isTracked(t->status()) || !t->description().picture)
            continue;
        const Texture& sign = *t->description().picture;
        // A printed sign at its held pose: the picture on a white card, both seen through the view.
        const TargetPose pose = heldSignPose(view_, t->width());
        Vec3 local[4];
        signCorners(t->width(), sign, local);
        Painter::Corner q[4];
        bool visible = true;
        for (int i = 0; i < 4; ++i) {
            const auto s = view_.project(pose.rotation * local[i] + pose.position);
            if (!s) {
                visible = false;
                break;
            }
            static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}; // v upwards
            q[i] = {s->x, s->y, s->z, kUv[i][0], kUv[i][1]};
        }
        if (!visible)
            continue;
        const float minX = std::min(q[0].x, q[3].x), maxX = std::max(q[1].x, q[2].x);
        const float minY = std::min(q[0].y, q[1].y), maxY = std::max(q[2].y, q[3].y);
        p.fill(minX - 12, minY - 12, maxX + 12, maxY + 12, Color{0.95f, 0.95f, 0.95f, 1});
        try {
            p.texturedQuad(Painter::Pixels::of(sign), q, Color::white());
        } catch (const std::exception& e) {
            drawFailed(t, e);
        }
    }
}

namespace {

// One flat surface of the 3D content, ready to draw.
struct Surface
{
    float depth = 0; // of its centre, for drawing far to near
    std::shared_ptr<const Texture> texture;
    const Framebuffer* canvas = nullptr; // a canvas drawn this frame, in place of a texture
    const GameObject* straight = nullptr; // a canvas seen straight on, drawn onto the screen directly
    const Component* owner = nullptr;     // what it is drawn for, to report a failure
    Painter::Corner corners[4];
    Color tint;
};

const std::shared_ptr<const Texture>& whiteTexture()
{
    static const auto t = std::make_shared<const Texture>("white", 1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    return t;
}

class SurfaceCollector
{
public:
    // Canvases are drawn into the scratch framebuffers, which are kept from frame to frame.
    SurfaceCollector(const ArView& view, TextPainter* text, const Input* input,
                     std::vector<std::unique_ptr<Framebuffer>>& scratch, CanvasPainter::FailureHandler onFailure)
        : view_(view), text_(text), input_(input), scratch_(scratch), onFailure_(std::move(onFailure))
    {
    }

    void collect(const GameObject& g, const ArPlacement& placement, std::vector<Surface>& out)
    {
        if (!g.activeInHierarchy())
            return;
        if (isWorldCanvas(g)) {
            if (g.getComponent<Canvas>()->isActiveAndEnabled())
                addCanvas(g, placement, out);
            return; // what is below it is drawn in it
        }
        if (const MeshRenderer* m = g.getComponent<MeshRenderer>(); m && m->isActiveAndEnabled())
            addMesh(*m, placement, out);
        for (const auto& ch : g.children())
            collect(*ch, placement, out);
    }

private:
    Painter::Corner project(Vec3 c, float u, float v) const
    {
        const Vec3 p = view_.project(c, 0).value_or(Vec3{0, 0, c.z}); // the framebuffer's pixels
        return {p.x, p.y, c.z, u, v};
    }

    bool add(const Vec3 (&cam)[4], const float (&uv)[4][2], std::shared_ptr<const Texture> tex,
             const Framebuffer* canvas, Color tint, std::vector<Surface>& out)
    {
        Surface s;
        s.canvas = canvas;
        float depth = 0;
        for (int i = 0; i < 4; ++i) {
            if (cam[i].z <= 0.01f)
                return false; // behind the camera, or too close to see
            s.corners[i] = project(cam[i], uv[i][0], uv[i][1]);
            depth += cam[i].z / 4;
        }
        s.depth = depth;
        s.texture = std::move(tex);
        s.tint = tint;
        out.push_back(std::move(s));
        return true;
    }

    void addMesh(const MeshRenderer& m, const ArPlacement& placement, std::vector<Surface>& out)
    {
        const auto& mat = m.material();
        if (m.mesh() == BuiltInMesh::None || !mat)
            return;
        Vec3 local[4];
        if (m.mesh() == BuiltInMesh::Plane) {
            const Vec3 p[4] = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
            std::copy(p, p + 4, local);
        } else {
            const Vec3 q[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
            std::copy(q, q + 4, local);
        }
        static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        float uv[4][2];
        Vec3 cam[4];
        const Transform& t = m.gameObject().transform();
        for (int i = 0; i < 4; ++i) {
            cam[i] = placement.toCamera(t, local[i]);
            uv[i][0] = kUv[i][0] * mat->mainTextureScale.x + mat->mainTextureOffset.x;
            uv[i][1] = kUv[i][1] * mat->mainTextureScale.y + mat->mainTextureOffset.y;
        }
        auto tex = mat->mainTexture && !mat->mainTexture->empty() ? mat->mainTexture : whiteTexture();
        if (add(cam, uv, std::move(tex), nullptr, mat->color, out))
            out.back().owner = &m;
    }

    void addCanvas(const GameObject& g, const ArPlacement& placement, std::vector<Surface>& out)
    {
        auto* rt = dynamic_cast<const RectTransform*>(&g.transform());
        if (!rt)
            return;
        static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Vec3 cam[4];
        if (!canvasCorners(placement, *rt, cam))
            return;
        // Seen straight on (upright, square to the view, as a held-up sign is), it is drawn onto
        // the screen directly, later in depth order.
        const Painter::Corner a = project(cam[0], 0, 0), b = project(cam[1], 0, 0), d = project(cam[3], 0, 0);
        const Painter::Corner c = project(cam[2], 0, 0);
        auto same = [](float x, float y) { return std::fabs(x - y) < 0.25f; };
        if (same(a.y, b.y) && same(c.y, d.y) && same(a.x, d.x) && same(b.x, c.x) && b.x > a.x && a.y > d.y &&
            std::fabs(cam[0].z - cam[2].z) < 1e-4f * cam[0].z && std::fabs(cam[1].z - cam[3].z) < 1e-4f * cam[1].z) {
            static constexpr float kNone[4][2] = {};
            if (add(cam, kNone, nullptr, nullptr, Color::white(), out))
                out.back().straight = &g;
            return;
        }
        // Otherwise it is drawn into a texture at about the size it takes on the screen, so text
        // stays sharp, and the texture is drawn in perspective.
        const float across = std::hypot(b.x - a.x, b.y - a.y), up = std::hypot(d.x - a.x, d.y - a.y);
        const int tw = std::clamp(static_cast<int>(std::lround(across)), 8, 2048);
        const int th = std::clamp(static_cast<int>(std::lround(up)), 8, 2048);
        if (used_ == scratch_.size())
            scratch_.push_back(std::make_unique<Framebuffer>());
        Framebuffer& fb = *scratch_[used_++];
        fb.resize(tw, th);
        fb.clear(0, 0, 0, 0);
        Painter p(fb);
        CanvasPainter(p, text_, input_, onFailure_).drawCanvas(g);
        add(cam, kUv, nullptr, &fb, Color::white(), out);
    }

    const ArView& view_;
    TextPainter* text_;
    const Input* input_;
    std::vector<std::unique_ptr<Framebuffer>>& scratch_;
    CanvasPainter::FailureHandler onFailure_;
    std::size_t used_ = 0;
};

} // namespace

void FrameRenderer::drawSignContent(Painter& p)
{
    Scene& scene = engine_.scene();
    CanvasPainter::FailureHandler onFailure = failureHandler();
    SurfaceCollector collector(view_, text_.get(), engine_.findService<Input>(), scratch_, onFailure);
    std::vector<Surface> surfaces;
    // Through the camera model of the camera view (view_), as taps are cast back (ScreenHit).
    forEachSeenContent(scene, view_, [&](const GameObject& g, const ArPlacement& placement) {
        collector.collect(g, placement, surfaces);
    });
    std::stable_sort(surfaces.begin(), surfaces.end(),
                     [](const Surface& a, const Surface& b) { return a.depth > b.depth; });
    const Input* input = engine_.findService<Input>();
    for (const Surface& s : surfaces) {
        if (s.straight) {
            const Painter::Corner &a = s.corners[0], &c = s.corners[2];
            CanvasPainter cp(p, text_.get(), input, onFailure);
            cp.setObserver(observer_);
            cp.setTextHidden(textHidden_);
            cp.drawCanvas(*s.straight, a.x, c.y, c.x, a.y);
            continue;
        }
        try {
            p.texturedQuad(s.canvas ? Painter::Pixels::of(*s.canvas) : Painter::Pixels::of(*s.texture), s.corners,
                           s.tint);
        } catch (const std::exception& e) {
            drawFailed(s.owner, e);
        }
    }
}

void FrameRenderer::drawObserved(const CanvasPainter::DrawObserver* observer, bool textHidden)
{
    observer_ = observer;
    textHidden_ = textHidden;
    try {
        draw();
    } catch (...) {
        observer_ = nullptr;
        textHidden_ = false;
        throw;
    }
    observer_ = nullptr;
    textHidden_ = false;
}

CanvasPainter::FailureHandler FrameRenderer::failureHandler()
{
    return [this](const Component& c, const std::exception& e) { drawFailed(&c, e); };
}

void FrameRenderer::drawFailed(const Component* c, const std::exception& e)
{
    if (reported_.insert((c ? c->describe() : std::string("camera view")) + "\n" + e.what()).second)
        engine_.reportFailure(c ? "drawing" : "drawing the camera view", c, &e);
}

const Framebuffer& FrameRenderer::currentFrame()
{
    if (!frameDrawn())
        draw();
    return fb_;
}

void FrameRenderer::drawPhase(Engine&)
{
    if (!everyFrame_ && !requested_)
        return;
    if (everyFrame_ && skipUnchanged_ && !requested_ && drawnFrame_ >= 0) {
        signedPicture_ = cameraPicture();
        if (frameSignature(engine_, *this) == drawnSignature_) {
            ++framesSkipped_;
            return;
        }
    }
    requested_ = false;
    draw();
}

void FrameRenderer::draw()
{
    signedPicture_ = cameraPicture();
    drawnSignature_ = frameSignature(engine_, *this);
    ++framesDrawn_;
    Screen& screen = Screen::of(engine_);
    fb_.resize(screen.width(), screen.height());
    fb_.clear(0, 0, 0);
    if (Scene* scene = engine_.sceneOrNull()) {
        Painter p(fb_);
        drawCameraView(p);
        drawSignContent(p);
        const std::vector<const GameObject*> canvases = screenCanvasesInDrawingOrder(*scene);
        const Input* input = engine_.findService<Input>();
        CanvasPainter::FailureHandler onFailure = failureHandler();
        for (const GameObject* c : canvases) {
            CanvasPainter cp(p, text_.get(), input, onFailure);
            cp.setObserver(observer_);
            cp.setTextHidden(textHidden_);
            cp.drawCanvas(*c);
        }
    }
    drawnFrame_ = engine_.frameCount();
    auto listeners = listeners_;
    for (auto& l : listeners)
        engine_.dispatch("frame drawn listener", nullptr, [&] { l.fn(fb_, drawnFrame_); });
}

} // namespace zq
