/*
 * Links a list entry of the map screen to the map controller. Both handlers look up the
 * MapController at each call and hold no reference to it, and describe publishes them by name so
 * that events in the scene can be bound to them.
 */
#include "editor/editoriquestSelector.h"

#include "map/MapController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

using namespace zq;

// The picture's name is the key: the entry needs an Image on its own object with a sprite set, and
// a missing sprite is reported with the object's path.
void editoriquestSelector::SelectQuest()
{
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
    t.doc("On every list entry of the map screen: a tap raises onClick (bound to SelectQuest), a long press "
          "raises onLongPress (bound to contextQuestEdit).");
    t.field("contextMenuPref", &editoriquestSelector::contextMenuPref)
        .doc("Set in the scene; nothing in the system reads it.")
        .field("onLongPress", &editoriquestSelector::onLongPress)
        .doc("Raised when a long press completes.")
        .field("onClick", &editoriquestSelector::onClick)
        .doc("Raised on every click.")
        .method("SelectQuest", &editoriquestSelector::SelectQuest)
        .method("contextQuestEdit", &editoriquestSelector::contextQuestEdit);
}
