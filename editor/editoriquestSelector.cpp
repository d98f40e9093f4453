/*
 * Connects a list entry to the map: pointer events and the shared long-press timer raise the
 * entry's two events, while two registered methods act on the scene's MapController, which is
 * looked up at each call.
 */
#include "editor/editoriquestSelector.h"

#include "editor/LongPress.h"
#include "map/MapController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Require.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"

using namespace zq;

void editoriquestSelector::update()
{
    // The timer clears down and downTime itself when it fires, so holding on raises the event once
    // per press.
    if (longPressFires(down, downTime, holdTime, static_cast<float>(engine().deltaTime())))
        onLongPress.invoke();
}

void editoriquestSelector::SelectQuest()
{
    // The entry stores no point index: the sprite's name is the key handed to selectQuest. The
    // image must therefore be on this object and have a sprite, and renaming a picture changes
    // what the entry selects.
    const Image& image = requireComponent<Image>(gameObject(), "image");
    const Sprite& picture = require(image.sprite().get(), "picture of the image on " + gameObject().path());
    require(findObjectOfType<MapController>(), "MapController").selectQuest(picture.name());
}

void editoriquestSelector::contextQuestEdit()
{
    require(findObjectOfType<MapController>(), "MapController").contextPanel->setActive(true);
}

void editoriquestSelector::describe(TypeInfo<editoriquestSelector>& t)
{
    t.field("holdTime", &editoriquestSelector::holdTime)
        .field("contextMenuPref", &editoriquestSelector::contextMenuPref)
        .field("onLongPress", &editoriquestSelector::onLongPress)
        .field("onClick", &editoriquestSelector::onClick)
        .method("SelectQuest", &editoriquestSelector::SelectQuest)
        .method("contextQuestEdit", &editoriquestSelector::contextQuestEdit);
}
