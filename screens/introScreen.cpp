#include "screens/introScreen.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/assets/Sprite.h"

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
