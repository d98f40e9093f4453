#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace zq {
template <class T> class TypeInfo;
}

// On every list entry of the map screen: a tap raises onClick (bound to SelectQuest), a long
// press raises onLongPress (bound to contextQuestEdit).
class editoriquestSelector : public zq::Component
{
public:
    zq::Ref<zq::GameObject> contextMenuPref; // nothing reads it
    zq::Event onLongPress;
    zq::Event onClick;

    void onPointerDown() override { down = true; }
    void onPointerUp() override { Reset(); }
    void onPointerClick() override { onClick.invoke(); }
    void update() override;

    // Selects the point whose sign picture has the name of the picture this entry shows.
    void SelectQuest();
    // Shows the map controller's context panel.
    void contextQuestEdit();

    static void describe(zq::TypeInfo<editoriquestSelector>& t);

private:
    void Reset()
    {
        down = false;
        downTime = 0;
    }

    float holdTime = 1; // seconds
    bool down = false;
    float downTime = 0;
};
