/*
 * Keeps one screen size per engine, with a fallback for callers that have no engine.
 */
#include "platform/ui/Screen.h"

#include "platform/scene/Engine.h"

#include <stdexcept>
#include <string>

namespace zq {

void Screen::setSize(int width, int height)
{
    // Checked before either side is stored, so a refused size leaves the old one whole.
    if (width < 1 || height < 1)
        throw std::invalid_argument("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is not positive");
    width_ = width;
    height_ = height;
}

Screen& Screen::of(Engine& e)
{
    if (Screen* s = e.findService<Screen>())
        return *s;
    return e.installService(std::make_shared<Screen>());
}

Vec2 Screen::sizeOf(Engine* e)
{
    // Unlike of(), this installs nothing: without a screen service it answers 1080 by 1920.
    if (e)
        if (Screen* s = e->findService<Screen>())
            return s->size();
    return {float(kDefaultWidth), float(kDefaultHeight)};
}

int screenWidth()
{
    return Screen::of(Engine::current()).width();
}
int screenHeight()
{
    return Screen::of(Engine::current()).height();
}

} // namespace zq
