#pragma once

#include "editor/PressGesture.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

// On every list entry of the map screen: a tap raises onClick (bound to SelectQuest), a long
// press raises onLongPress (bound to contextQuestEdit).
class editoriquestSelector : public PressGesture
{
public:
    zq::Ref<zq::GameObject> contextMenuPref; // nothing reads it
    zq::Event onLongPress;
    zq::Event onClick;

    void onPointerClick() override { onClick.invoke(); }

    // Selects the point whose sign picture has the name of the picture this entry shows.
    void SelectQuest();
    // Shows the map controller's context panel.
    void contextQuestEdit();

    static void describe(zq::TypeInfo<editoriquestSelector>& t);

protected:
    void onLongPressDue() override { onLongPress.invoke(); }
};
