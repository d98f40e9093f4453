/*
 * Shows the game in an SDL2 window: the screen picture, a tray to its right and an optional
 * overlay on top, drawn through one renderer. WindowLayout decides where things go, and the layout
 * is worked out afresh from the renderer's current output size, so resizing needs no bookkeeping
 * here. poll() turns SDL's events into WindowEvents in output pixels, the same units that
 * present() draws in. The caller has to supply tray and overlay pixels that fit the current
 * layout, otherwise they are left out of that frame.
 */
#include "platform/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace zq {

namespace {

WindowKey keyOf(SDL_Keycode k)
{
    // Relies on F1 to F12 being consecutive in both enumerations: F5 is SDLK_F1 + 4 and becomes
    // WindowKey::F1 + 4.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<WindowKey>(static_cast<int>(WindowKey::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return WindowKey::Escape;
    case SDLK_AC_BACK:
    case SDLK_BACKSPACE:
        return WindowKey::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return WindowKey::Enter;
    case SDLK_SPACE:
        return WindowKey::Space;
    case SDLK_h:
        return WindowKey::Help;
    // Unmapped keys are still reported, so a caller can react to a key press whatever the key was.
    default:
        return WindowKey::Other;
    }
}

// One side of a texture in pixels. A null texture gives 0, which matches no size that
// updateTexture accepts.
int textureSide(SDL_Texture* t, bool width)
{
    int w = 0, h = 0;
    if (t)
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return width ? w : h;
}

} // namespace

// Acquires video, window and renderer in that order. The destructor does not run when a
// constructor throws, so each failure below releases what was already acquired before it throws
// NoWindow.
SdlWindow::SdlWindow(const std::string& title, int screenWidth, int screenHeight, int traySigns)
    : screenWidth_(screenWidth), screenHeight_(screenHeight), traySigns_(traySigns)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw NoWindow(std::string("cannot open a window: ") + SDL_GetError());
    // Without a display SDL falls back to drawing nowhere; that is no window for a player, unless
    // it was asked for by name (SDL_VIDEODRIVER).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy set, the dummy driver is accepted and construction goes on; the
    // same driver chosen by SDL itself counts as no display.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoWindow("cannot open a window: no display (DISPLAY or WAYLAND_DISPLAY is not set)");
    }
    // The display's usable area (without the desktop's panels), less a title bar.
    SDL_Rect usable{0, 0, 1920, 1040};
    SDL_DisplayMode mode{};
    // Tries the usable area first, then the whole desktop mode. If that fails as well, usable
    // keeps what it held.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
            usable = {0, 0, mode.w, mode.h};
    }
    constexpr int kTitleBar = 32;
    // SDL sizes a window without its frame, so the title bar's height is taken off first: 1040
    // usable rows leave 1008.
    const WindowRect size = WindowLayout::sideTrayWindow(usable.w, usable.h - kTitleBar, screenWidth,
                                                         screenHeight, traySigns);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        // Copied before the clean-up, since later SDL calls may replace the error text.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoWindow("cannot open a window: " + why);
    }
    // Smaller than this its text would not be read.
    const WindowRect smallest = WindowLayout::sideTrayWindow(0, 0, screenWidth, screenHeight, traySigns);
    SDL_SetWindowMinimumSize(window_, smallest.width, smallest.height);
    // SDL reads this hint when a texture is created, so it has to be set before the first
    // updateTexture. "1" asks for linear filtering when pictures are scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Falls back to software drawing, so a machine without a usable graphics driver still gets a
    // window.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoWindow("cannot draw into the window: " + why);
    }
    // SDL may start with text input switched on; off is the state setTextInput expects to begin
    // from.
    SDL_StopTextInput();
}

SdlWindow::~SdlWindow()
{
    // Textures belong to the renderer and the renderer to the window, so they go in that order.
    for (SDL_Texture* t : {screenTex_, trayTex_, overlayTex_})
        if (t)
            SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user shuts SDL down, with the desktop bus connections it opened.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlWindow::setTitle(const std::string& title)
{
    SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::resize(int width, int height)
{
    // Zero or negative sizes are raised to 1.
    SDL_SetWindowSize(window_, std::max(1, width), std::max(1, height));
}

void SdlWindow::setTextInput(bool on)
{
    // Repeated calls with the same value do not restart SDL's text input.
    if (on == textInput_)
        return;
    textInput_ = on;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// The tray's width follows from the output's height, so both may change with a resize. Take a new
// layout after one instead of keeping an old one.
WindowLayout SdlWindow::layout() const
{
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return WindowLayout(w, h, screenWidth_, screenHeight_, WindowLayout::sideTrayWidth(h, traySigns_),
                        WindowLayout::TraySide::Right);
}

// Empties SDL's queue and returns the translated events in the order they arrived; kinds not
// handled here are dropped. The two sizes are read once, so mouse positions within one call share
// the same scale.
std::vector<WindowEvent> SdlWindow::poll()
{
    std::vector<WindowEvent> out;
    // Mouse positions are in window points; the drawn picture may have more pixels (HiDPI).
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    auto px = [&](int x, int y, WindowEvent::Kind k) {
        // In a window 800 points wide with 1600 pixels of output, x = 100 becomes 200. Multiplying
        // before dividing keeps the integer result exact to the pixel, and a window of size zero
        // passes the position through.
        return WindowEvent(k, ww > 0 ? x * ow / ww : x, wh > 0 ? y * oh / wh : y);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            out.push_back(WindowEvent(WindowEvent::Kind::Close));
            break;
        case SDL_WINDOWEVENT:
            // Closing the last window normally makes SDL send SDL_QUIT as well, so one click can
            // yield two Close events.
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
                out.push_back(WindowEvent(WindowEvent::Kind::Close));
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                out.push_back(WindowEvent(WindowEvent::Kind::FocusLost));
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                out.push_back(WindowEvent(WindowEvent::Kind::FocusGained));
            else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                out.push_back(WindowEvent(WindowEvent::Kind::Exposed));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT)
                out.push_back(px(ev.button.x, ev.button.y, WindowEvent::Kind::MouseDown));
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT)
                out.push_back(px(ev.button.x, ev.button.y, WindowEvent::Kind::MouseUp));
            break;
        case SDL_MOUSEMOTION:
            out.push_back(px(ev.motion.x, ev.motion.y, WindowEvent::Kind::MouseMove));
            break;
        case SDL_KEYDOWN:
            // Auto-repeat is ignored: a key held down gives one Key event.
            if (!ev.key.repeat) {
                WindowEvent e(WindowEvent::Kind::Key);
                e.key = keyOf(ev.key.keysym.sym);
                out.push_back(e);
            }
            break;
        // With text input on, typing a letter usually yields a Key event and a Text event, so a
        // caller that handles both must not act twice.
        case SDL_TEXTINPUT: {
            WindowEvent e(WindowEvent::Kind::Text);
            e.text = ev.text.text;
            out.push_back(e);
            break;
        }
        default:
            break;
        }
    }
    return out;
}

// Uploads RGBA pixels into t and replaces the texture when the size changed; t is a reference so
// that the new pointer reaches the member. px must hold w * h * 4 bytes. The blend mode is set at
// creation, so a given texture has to be passed the same blend on each call. If creation fails t
// is null, and present() skips that layer.
void SdlWindow::updateTexture(SDL_Texture*& t, int w, int h, const std::uint8_t* px, bool blend)
{
    if (w <= 0 || h <= 0)
        return;
    if (!t || textureSide(t, true) != w || textureSide(t, false) != h) {
        if (t)
            SDL_DestroyTexture(t);
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t)
            return;
        SDL_SetTextureBlendMode(t, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
    SDL_UpdateTexture(t, nullptr, px, w * 4);
}

// Draws back to front: background, screen, tray, overlay. A null screen shows the last uploaded
// picture again; otherwise it must point to screenWidth_ * screenHeight_ * 4 bytes, which cannot
// be checked from a bare pointer.
void SdlWindow::present(const std::uint8_t* screen, const std::vector<std::uint8_t>& tray,
                        const std::vector<std::uint8_t>* overlay)
{
    WindowLayout l = layout();
    SDL_SetRenderDrawColor(renderer_, 12, 14, 18, 255);
    SDL_RenderClear(renderer_);
    if (screen)
        updateTexture(screenTex_, screenWidth_, screenHeight_, screen, false);
    const SDL_Rect dst{l.screen().x, l.screen().y, l.screen().width, l.screen().height};
    if (screenTex_)
        SDL_RenderCopy(renderer_, screenTex_, nullptr, &dst);
    const WindowRect& tr = l.tray();
    // The exact size is required because the upload reads that many bytes: a tray of 300 x 800
    // needs 960000. Pixels made for the size before a resize are skipped until the caller renders
    // new ones.
    if (tr.width > 0 && tr.height > 0 && tray.size() == size_t(tr.width) * size_t(tr.height) * 4) {
        updateTexture(trayTex_, tr.width, tr.height, tray.data(), false);
        const SDL_Rect dst{tr.x, tr.y, tr.width, tr.height};
        if (trayTex_)
            SDL_RenderCopy(renderer_, trayTex_, nullptr, &dst);
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // The overlay spans the whole output and is blended by its alpha, so the layers below show
    // through where it is transparent.
    if (overlay && overlay->size() == size_t(ow) * size_t(oh) * 4) {
        updateTexture(overlayTex_, ow, oh, overlay->data(), true);
        if (overlayTex_)
            SDL_RenderCopy(renderer_, overlayTex_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

} // namespace zq
