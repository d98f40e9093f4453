/*
 * Gives the registry the fields of one screen record; Title is what InfoPanelsController searches
 * for, and nextScreenName links a record to the one after it.
 */
#include "screens/introScreen.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Sprite.h"

using namespace zq;

namespace Zandor {

void introScreen::describe(TypeInfo<introScreen>& t)
{
    t.field("Title", &introScreen::Title)
        .field("text", &introScreen::text)
        .field("image", &introScreen::image)
        .field("background", &introScreen::background)
        .field("nextScreenName", &introScreen::nextScreenName)
        .field("additionalUIpref", &introScreen::additionalUIpref);
}

} // namespace Zandor
