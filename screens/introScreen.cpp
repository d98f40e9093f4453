/*
 * Describes the record from which InfoPanelsController fills a panel. Records are linked by name:
 * the nextScreenName of one is looked up as the Title of another, so renaming a screen means
 * changing both.
 */
#include "screens/introScreen.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"
#include "platform/assets/Sprite.h"

using namespace zq;

namespace Zandor {

void introScreen::describe(TypeInfo<introScreen>& t)
{
    t.doc("One info screen, as edited in the scene: its name, what the panel shows, the name of the screen "
          "after it, and an optional extra piece of interface shown with it.");
    // additionalUIpref may stay empty, since ShowScreen tests it before making a copy. The text
    // and both pictures are applied without such a test, replacing what the copied panel showed.
    t.field("Title", &introScreen::Title)
        .doc("The screen's name. Screens are looked up by it with an exact, case-sensitive comparison; where "
             "two records share a name, the first in the list wins.")
        .field("text", &introScreen::text)
        .doc("Body text, shown in the panel's child \"Text\".")
        .field("image", &introScreen::image)
        .doc("Shown in the panel's child \"Image\".")
        .field("background", &introScreen::background)
        .doc("Shown in the panel's own image.")
        .field("nextScreenName", &introScreen::nextScreenName)
        .doc("The `Title` of the screen that comes next, or \"quest\" or \"Quit\".")
        .field("additionalUIpref", &introScreen::additionalUIpref)
        .doc("Extra interface created beside the panel while this screen is shown.");
}

} // namespace Zandor
