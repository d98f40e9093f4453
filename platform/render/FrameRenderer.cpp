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
#include <cmath>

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

// A sign held up to the camera, drawn as a printed card where no camera picture shows it.
struct HeldSignCard
{
    const ImageTargetBehaviour* target = nullptr;
    std::shared_ptr<const Texture> picture;
    Painter::Corner corners[4];
    struct
    {
        float x0, y0, x1, y1;
    } card; // the white card around it
};

void FrameRenderer::blitCameraPicture(Painter& p, const Texture& picture) const
{
    // Fills the screen, cropping the picture's longer side, as a phone's camera preview does.
    const int w = p.framebuffer().width(), h = p.framebuffer().height();
    p.blit(picture, 0, 0, float(w), float(h), view_.cropX, view_.cropY, w / view_.scale, h / view_.scale,
           Color::white());
}

void FrameRenderer::drawCameraView(Painter& p, const std::vector<HeldSignCard>& held)
{
    auto* camera = engine_.findService<CameraDevice>();
    if (!camera || !camera->isRunning())
        return; // the camera is off: the background stays black
    std::shared_ptr<const Texture> picture = camera->frame().picture;
    if (picture && picture->empty())
        picture = nullptr;
    const PixelBox rows = p.clip();
    if (picture) {
        // Shown under the frame by the host, it leaves the framebuffer see-through.
        if (cameraBelow_) {
            fb_.clearRows(rows.y0, rows.y1, 0, 0, 0, 0);
        } else {
            try {
                blitCameraPicture(p, *picture);
            } catch (const std::exception& e) {
                drawFailed(nullptr, e);
            }
        }
    } else {
        // No picture from the device (headless): a neutral street-grey view, so that pictures
        // of the screen make sense.
        fb_.clearRows(rows.y0, rows.y1, 112, 116, 120);
    }
    for (const HeldSignCard& s : held) {
        p.fill(s.card.x0, s.card.y0, s.card.x1, s.card.y1, Color{0.95f, 0.95f, 0.95f, 1});
        try {
            p.texturedQuad(Painter::Pixels::of(*s.picture), s.corners, Color::white());
        } catch (const std::exception& e) {
            drawFailed(s.target, e);
        }
    }
}

std::vector<HeldSignCard> FrameRenderer::heldSigns()
{
    std::vector<HeldSignCard> out;
    auto* camera = engine_.findService<CameraDevice>();
    if (!camera || !camera->isRunning())
        return out;
    const bool picture = camera->frame().picture && !camera->frame().picture->empty();
    if (heldSigns_ == HeldSigns::Never || (heldSigns_ == HeldSigns::WhenNoPicture && picture))
        return out;
    for (ImageTargetBehaviour* t : engine_.scene().findObjectsOfType<ImageTargetBehaviour>()) {
        if (!isTracked(t->status()) || !t->description().picture)
            continue;
        HeldSignCard s;
        s.target = t;
        s.picture = t->description().picture;
        // A printed sign at its held pose: the picture on a white card, both seen through the view.
        const TargetPose pose = heldSignPose(view_, t->width());
        Vec3 local[4];
        signCorners(t->width(), *s.picture, local);
        bool visible = true;
        for (int i = 0; i < 4; ++i) {
            const auto at = view_.project(pose.rotation * local[i] + pose.position);
            if (!at) {
                visible = false;
                break;
            }
            static constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}}; // v upwards
            s.corners[i] = {at->x, at->y, at->z, kUv[i][0], kUv[i][1]};
        }
        if (!visible)
            continue;
        const Painter::Corner(&q)[4] = s.corners;
        s.card = {std::min(q[0].x, q[3].x) - 12, std::min(q[0].y, q[1].y) - 12, std::max(q[1].x, q[2].x) + 12,
                  std::max(q[2].y, q[3].y) + 12};
        out.push_back(std::move(s));
    }
    return out;
}

// A canvas seen at an angle, drawn into a texture.
struct CanvasTexture
{
    const GameObject* canvas = nullptr;
    std::uint64_t look = 0; // what it showed (objectSignature)
    bool drawn = false, used = false;
    Framebuffer fb;
};

// One flat surface of the 3D content, ready to draw.
struct SeenSurface
{
    float depth = 0; // of its centre, for drawing far to near
    std::shared_ptr<const Texture> texture;
    const Framebuffer* canvas = nullptr; // a canvas drawn this frame, in place of a texture
    const GameObject* straight = nullptr; // a canvas seen straight on, drawn onto the screen directly
    const Component* owner = nullptr;     // what it is drawn for, to report a failure
    const GameObject* sign = nullptr;     // the sign's root it lies on; null in the world
    Painter::Corner corners[4];
    Color tint;
};

namespace {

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
                     std::vector<std::unique_ptr<CanvasTexture>>& scratch, CanvasPainter::FailureHandler onFailure)
        : view_(view), text_(text), input_(input), scratch_(scratch), onFailure_(std::move(onFailure))
    {
    }

    void collect(const GameObject& g, const ArPlacement& placement, std::vector<SeenSurface>& out)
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
             const Framebuffer* canvas, Color tint, std::vector<SeenSurface>& out)
    {
        SeenSurface s;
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

    void addMesh(const MeshRenderer& m, const ArPlacement& placement, std::vector<SeenSurface>& out)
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

    void addCanvas(const GameObject& g, const ArPlacement& placement, std::vector<SeenSurface>& out)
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
        // stays sharp, and the texture is drawn in perspective. The texture is kept while what
        // the canvas shows and the texture's size stay the same, as they do while only the sign
        // moves a little.
        const float across = std::hypot(b.x - a.x, b.y - a.y), up = std::hypot(d.x - a.x, d.y - a.y);
        const int tw = textureSide(across), th = textureSide(up);
        const std::uint64_t look = objectSignature(g, input_);
        auto it = std::find_if(scratch_.begin(), scratch_.end(), [&](const auto& t) { return t->canvas == &g; });
        if (it == scratch_.end()) {
            scratch_.push_back(std::make_unique<CanvasTexture>());
            it = scratch_.end() - 1;
            (*it)->canvas = &g;
        }
        CanvasTexture& tex = **it;
        tex.used = true;
        if (tex.fb.width() != tw || tex.fb.height() != th || tex.look != look || !tex.drawn) {
            tex.fb.resize(tw, th);
            tex.fb.clear(0, 0, 0, 0);
            Painter p(tex.fb);
            CanvasPainter(p, text_, input_, onFailure_).drawCanvas(g);
            tex.look = look;
            tex.drawn = true;
        }
        add(cam, kUv, nullptr, &tex.fb, Color::white(), out);
    }

    // Texture sides come in steps of a fourth of an octave (about 19%), at least the size on the
    // screen, from 8 to 2048 pixels.
    static int textureSide(float onScreen)
    {
        const float want = std::clamp(onScreen, 8.0f, 2048.0f);
        const int step = static_cast<int>(std::ceil(4 * std::log2(want / 8) - 1e-3f));
        return std::clamp(static_cast<int>(std::ceil(8 * std::exp2(step / 4.0f) - 1e-3f)), 8, 2048);
    }

    const ArView& view_;
    TextPainter* text_;
    const Input* input_;
    std::vector<std::unique_ptr<CanvasTexture>>& scratch_;
    CanvasPainter::FailureHandler onFailure_;
};

} // namespace

std::vector<SeenSurface> FrameRenderer::seenSurfaces()
{
    Scene& scene = engine_.scene();
    for (auto& t : scratch_)
        t->used = false;
    SurfaceCollector collector(view_, text_.get(), engine_.findService<Input>(), scratch_, failureHandler());
    std::vector<SeenSurface> surfaces;
    // Through the camera model of the camera view (view_), as taps are cast back (ScreenHit).
    forEachSeenContent(scene, view_, [&](const GameObject& g, const ArPlacement& placement) {
        const std::size_t first = surfaces.size();
        collector.collect(g, placement, surfaces);
        const auto* target = g.transform().parent() ? g.getComponentInParent<ImageTargetBehaviour>() : nullptr;
        for (std::size_t i = first; i < surfaces.size(); ++i)
            surfaces[i].sign = target ? &target->gameObject() : nullptr;
    });
    std::stable_sort(surfaces.begin(), surfaces.end(),
                     [](const SeenSurface& a, const SeenSurface& b) { return a.depth > b.depth; });
    // The textures of canvases no longer seen go.
    std::erase_if(scratch_, [](const auto& t) { return !t->used; });
    return surfaces;
}

void FrameRenderer::drawSurfaces(Painter& p, const std::vector<SeenSurface>& surfaces)
{
    CanvasPainter::FailureHandler onFailure = failureHandler();
    const Input* input = engine_.findService<Input>();
    for (const SeenSurface& s : surfaces) {
        if (s.straight) {
            const Painter::Corner &a = s.corners[0], &c = s.corners[2];
            // Cut to its rectangle, as a canvas seen at an angle is by its texture.
            const PixelBox clip = p.clip();
            p.setClip(clip.intersect(Painter::coverage(a.x, c.y, c.x, a.y)));
            CanvasPainter cp(p, text_.get(), input, onFailure);
            cp.setObserver(observer_);
            cp.setTextHidden(textHidden_);
            cp.drawCanvas(*s.straight, a.x, c.y, c.x, a.y);
            p.setClip(clip);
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

const Framebuffer& FrameRenderer::seenFrame()
{
    const Framebuffer& frame = currentFrame();
    std::shared_ptr<const Texture> picture = cameraBelow_ ? cameraPicture() : nullptr;
    if (!picture || picture->empty())
        return frame;
    // The camera view as drawCameraView would draw it, and the frame over it.
    const int w = frame.width(), h = frame.height();
    seen_.resize(w, h);
    seen_.clear(0, 0, 0);
    Painter p(seen_);
    blitCameraPicture(p, *picture);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = frame.row(y);
        std::uint8_t* d = seen_.row(y);
        for (int x = 0; x < w; ++x, s += 4, d += 4)
            blendOver(d, s[0], s[1], s[2], s[3]);
    }
    return seen_;
}

void FrameRenderer::drawPhase(Engine&)
{
    if (!everyFrame_ && !requested_)
        return;
    signedPicture_ = cameraPicture();
    const FrameSignatureParts parts = frameSignatureParts(engine_, *this);
    if (everyFrame_ && skipUnchanged_ && !requested_ && drawnFrame_ >= 0 && parts.whole() == drawnSignature_) {
        ++framesSkipped_;
        return;
    }
    requested_ = false;
    drawFrame(parts, partial_);
}

void FrameRenderer::draw()
{
    scratch_.clear(); // the canvases' textures too
    signedPicture_ = cameraPicture();
    drawFrame(frameSignatureParts(engine_, *this), false);
}

namespace {

// The rows a drawing in that area may touch, with a row to spare on each side.
PixelBox rowsOf(float top, float bottom, int width, int height)
{
    return PixelBox{0, static_cast<int>(std::floor(top)) - 1, width, static_cast<int>(std::ceil(bottom)) + 1}
        .intersect({0, 0, width, height});
}

} // namespace

void FrameRenderer::drawFrame(const FrameSignatureParts& parts, bool mayBePartial)
{
    drawnSignature_ = parts.whole();
    ++framesDrawn_;
    Screen& screen = Screen::of(engine_);
    const int w = screen.width(), h = screen.height();
    const bool sameSize = fb_.width() == w && fb_.height() == h;
    fb_.resize(w, h);
    Scene* scene = engine_.sceneOrNull();
    std::vector<HeldSignCard> held;
    std::vector<SeenSurface> surfaces;
    // The rows each sign's content covers this frame, in the order of parts.signs.
    std::vector<PixelBox> signRows(parts.signs.size());
    if (scene) {
        // The camera model of this frame, which taps are cast back through too (currentArView).
        view_ = currentArView(engine_, w, h);
        held = heldSigns();
        surfaces = seenSurfaces();
        // (A sign that is not a root of the scene is part of the rest: its changes draw it all.)
        auto cover = [&](const GameObject* sign, float top, float bottom) {
            for (std::size_t i = 0; i < parts.signs.size(); ++i)
                if (parts.signs[i].first == sign)
                    signRows[i] = signRows[i].unite(rowsOf(top, bottom, w, h));
        };
        for (const HeldSignCard& s : held)
            cover(&s.target->gameObject(), s.card.y0, s.card.y1);
        for (const SeenSurface& s : surfaces) {
            if (!s.sign)
                continue;
            float top = s.corners[0].y, bottom = top;
            for (const Painter::Corner& c : s.corners)
                top = std::min(top, c.y), bottom = std::max(bottom, c.y);
            cover(s.sign, top, bottom);
        }
    }
    // Only the signs changed since a whole picture was drawn: the rows their content covered
    // then or covers now are drawn again, the rest of the picture stays.
    PixelBox change{0, 0, w, h};
    const bool signsAlike =
        parts.signs.size() == drawnParts_.signs.size() &&
        std::equal(parts.signs.begin(), parts.signs.end(), drawnParts_.signs.begin(),
                   [](const auto& a, const auto& b) { return a.first == b.first; });
    if (mayBePartial && sameSize && wholeDrawn_ && !observer_ && !textHidden_ && parts.rest == drawnParts_.rest &&
        signsAlike) {
        change = {};
        for (std::size_t i = 0; i < parts.signs.size(); ++i)
            if (parts.signs[i].second != drawnParts_.signs[i].second)
                change = change.unite(signRows_[i]).unite(signRows[i]);
        if (!change.empty())
            change = {0, change.y0, w, change.y1};
    }
    changed_ = change;
    drawnParts_ = parts;
    signRows_ = std::move(signRows);
    wholeDrawn_ = !observer_ && !textHidden_;
    if (!change.empty()) {
        fb_.clearRows(change.y0, change.y1, 0, 0, 0);
        if (scene) {
            Painter p(fb_);
            p.setClip(change);
            drawCameraView(p, held);
            drawSurfaces(p, surfaces);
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
    }
    drawnFrame_ = engine_.frameCount();
    auto listeners = listeners_;
    for (auto& l : listeners)
        engine_.dispatch("frame drawn listener", nullptr, [&] { l.fn(fb_, drawnFrame_); });
}

} // namespace zq
