#pragma once

#include "platform/ar/ArView.h"
#include "platform/scene/Engine.h"
#include "platform/assets/Texture.h"
#include "platform/render/CanvasPainter.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/GlyphRasteriser.h"
#include "platform/render/Painter.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace zq {

class TextPainter;
class ImageTargetBehaviour;
struct HeldSignCard;
struct SeenSurface;
struct CanvasTexture;

// Draws the frame into a framebuffer of the screen's size, back to front: the camera view, the 3D
// content seen through the AR camera (content of a tracked sign on the sign), then every screen
// canvas by sorting order, its UI in tree order.
//
// A host attaches it (install) and says when to draw: a window every frame (setDrawEveryFrame),
// a headless run only when something needs the picture (requestFrame, or currentFrame() from a
// capture), so a headless run that never looks costs nothing here. Drawing happens in phase 9 of
// the frame, after destruction and before end-of-frame waits resume, so a routine waiting for the
// end of the frame reads the finished picture. A part that fails to draw (a damaged picture) is
// left out and reported once in the debug log.
class FrameRenderer : public EngineSystem
{
public:
    // The picture the camera view shows this frame; null for none (see drawCameraView).
    using FrameDrawnListener = std::function<void(const Framebuffer&, long frame)>;

    FrameRenderer(Engine& engine, std::shared_ptr<GlyphRasteriser> glyphs);
    ~FrameRenderer() override;

    // Attaches a renderer to the engine (a service); glyphs may be null, and text is then not drawn.
    static FrameRenderer& install(Engine& engine, std::shared_ptr<GlyphRasteriser> glyphs);
    // The engine's renderer; null when the host attached none.
    static FrameRenderer* find(Engine& engine);

    // A window draws every frame; a headless host leaves this off.
    void setDrawEveryFrame(bool on) { everyFrame_ = on; }
    bool drawEveryFrame() const { return everyFrame_; }
    // With drawing every frame on: a frame whose picture would be the same as the last one drawn
    // (see FrameSignature.h) is not drawn again; the framebuffer keeps the last picture.
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    // The camera's picture is shown under the framebuffer by the host (a page's video element):
    // where it would be drawn the framebuffer stays see-through, and a new camera picture of the
    // same size does not change the frame's signature.
    void setCameraShownBelow(bool on) { cameraBelow_ = on; }
    bool cameraShownBelow() const { return cameraBelow_; }
    // With drawing every frame on: a frame in which only signs changed (their pose, status or
    // content) draws again only the rows their content covered in the last picture or covers now;
    // the rest of the framebuffer keeps its picture, which is the same. changedRows says which.
    void setPartialRedraw(bool on) { partial_ = on; }
    // The part of the framebuffer the last picture drew: whole rows, all of them unless it was a
    // partial redraw (empty when nothing seen changed).
    const PixelBox& changedRows() const { return changed_; }
    // Frames drawn, and frames skipped as unchanged, since the renderer was attached.
    long framesDrawn() const { return framesDrawn_; }
    long framesSkipped() const { return framesSkipped_; }
    // The next frame is drawn in its phase 9, once.
    void requestFrame() { requested_ = true; }

    // The picture of the current frame: drawn now from the scene as it stands unless this frame
    // has been drawn already.
    const Framebuffer& currentFrame();
    // The current frame as the player sees it: with the camera's picture under it where the host
    // shows that below (setCameraShownBelow), the picture a screenshot takes.
    const Framebuffer& seenFrame();
    // The last picture drawn, as it is (empty before the first).
    const Framebuffer& framebuffer() const { return fb_; }
    // The engine frame whose picture the framebuffer holds; -1 before the first.
    long drawnFrame() const { return drawnFrame_; }
    bool frameDrawn() const { return drawnFrame_ >= 0 && drawnFrame_ == engine_.frameCount(); }
    // Called after every picture is finished, with the engine frame it shows.
    std::uint64_t addFrameDrawnListener(FrameDrawnListener fn);
    bool removeFrameDrawnListener(std::uint64_t id);

    // The picture the camera view shows now: the camera device's picture of this frame while it
    // runs (the one the tracker sees), or null.
    std::shared_ptr<const Texture> cameraPicture();
    // Whether the pictures of the tracked signs are drawn over the camera view, where a sign held
    // up to the camera appears (heldSignPose): by default only when there is no camera picture
    // (headless); a simulated camera whose picture is a street without the signs asks for Always.
    enum class HeldSigns
    {
        WhenNoPicture,
        Always,
        Never
    };
    void setHeldSigns(HeldSigns h) { heldSigns_ = h; }

    // Draws the scene as it stands now, whatever was drawn before (the textures of canvases seen
    // at an angle included, which the frames keep while what they show stays the same).
    void draw();
    // The same, telling the observer of every UI object drawn onto the screen (screen canvases
    // and canvases seen straight on), and, with textHidden, without the labels: what lies behind
    // the text. For the checks of a screen's layout; the next frame draws as usual.
    void drawObserved(const CanvasPainter::DrawObserver* observer, bool textHidden);

    void drawPhase(Engine&) override;

private:
    void drawFrame(const FrameSignatureParts& parts, bool mayBePartial);
    // The held signs' cards to draw this frame, through view_.
    std::vector<HeldSignCard> heldSigns();
    // The content seen on the tracked signs and in the world, far to near; its canvases seen at
    // an angle are drawn into textures now.
    std::vector<SeenSurface> seenSurfaces();
    // Within the painter's clip: the camera view and the held signs, then the seen content.
    void drawCameraView(Painter& p, const std::vector<HeldSignCard>& held);
    // The camera's picture over the whole framebuffer through view_.
    void blitCameraPicture(Painter& p, const Texture& picture) const;
    void drawSurfaces(Painter& p, const std::vector<SeenSurface>& surfaces);
    // A part of the picture that could not be drawn (a picture whose data is damaged) is left
    // out and reported once in the debug log, as a failed hook is; the rest is drawn.
    void drawFailed(const Component* c, const std::exception& e);
    std::function<void(const Component&, const std::exception&)> failureHandler();

    Engine& engine_;
    std::shared_ptr<GlyphRasteriser> glyphs_;
    std::unique_ptr<TextPainter> text_;
    Framebuffer fb_;
    Framebuffer seen_; // seenFrame's, when the camera is shown below
    std::vector<std::unique_ptr<CanvasTexture>> scratch_; // canvases seen at an angle, as textures
    long drawnFrame_ = -1;
    bool everyFrame_ = false;
    bool skipUnchanged_ = false;
    bool cameraBelow_ = false;
    bool partial_ = false;
    PixelBox changed_;
    // What the last picture showed: its parts' signatures, the rows each sign's content covered,
    // and whether it was the whole state (not a drawing for a layout check).
    FrameSignatureParts drawnParts_;
    std::vector<PixelBox> signRows_; // in the order of drawnParts_.signs
    bool wholeDrawn_ = false;
    const CanvasPainter::DrawObserver* observer_ = nullptr;
    bool textHidden_ = false;
    bool requested_ = false;
    std::uint64_t drawnSignature_ = 0;
    // The camera picture of the last signature, kept so that a new picture cannot take its
    // address and pass for it.
    std::shared_ptr<const Texture> signedPicture_;
    long framesDrawn_ = 0, framesSkipped_ = 0;
    HeldSigns heldSigns_ = HeldSigns::WhenNoPicture;
    ArView view_;
    struct Listener
    {
        std::uint64_t id;
        FrameDrawnListener fn;
    };
    std::vector<Listener> listeners_;
    std::uint64_t nextListener_ = 1;
    std::set<std::string> reported_;
};

} // namespace zq
