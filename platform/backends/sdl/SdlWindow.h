#pragma once

#include "platform/desktop/WindowEvent.h"
#include "platform/desktop/WindowLayout.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace zq {

// No window can be opened here (no display, or none that SDL can reach).
class NoWindow : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A desktop window (SDL2) showing the phone's screen, scaled to fit, beside a tray of signs at its
// right; it is resizable (never below a legible size) and keeps the screen's proportions. Events come out as WindowEvents in the
// coordinates of the drawn picture, so that WindowLayout maps them onto the screen.
class SdlWindow
{
public:
    // Opens the window as tall as the display allows, with room beside the screen for a tray of
    // that many signs (none: no tray). Throws NoWindow when no window can be opened (no display).
    SdlWindow(const std::string& title, int screenWidth, int screenHeight, int traySigns);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void setTitle(const std::string& title);
    void resize(int width, int height);
    // Events since the last call.
    std::vector<WindowEvent> poll();
    // Where the screen and the tray are in the drawn picture now.
    WindowLayout layout() const;
    // Starts or stops reporting typed text (Text events), as a phone shows its keyboard.
    void setTextInput(bool on);

    // Draws a frame: the screen's pixels (RGBA rows top to bottom, screenWidth x screenHeight),
    // the tray's (of the layout's tray size) and, when given, an overlay of the window's size with
    // its own alpha; then shows it. A null screen keeps the picture uploaded last.
    void present(const std::uint8_t* screen, const std::vector<std::uint8_t>& tray,
                 const std::vector<std::uint8_t>* overlay);

private:
    void updateTexture(SDL_Texture*& t, int w, int h, const std::uint8_t* px, bool blend);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* screenTex_ = nullptr;
    SDL_Texture* trayTex_ = nullptr;
    SDL_Texture* overlayTex_ = nullptr;
    int screenWidth_, screenHeight_, traySigns_;
    bool textInput_ = false;
};

} // namespace zq
