#pragma once

#include "editor/PressGesture.h"
#include "platform/scene/Event.h"

namespace zq {
template <class T> class TypeInfo;
}

// A control whose long press switches editor mode: flips editorActive and raises onLongPress.
class EditorController : public PressGesture
{
public:
    zq::Event onLongPress;
    zq::Event onClick; // never raised

    bool editorActive() const { return editorActive_; }
    void setEditorActive(bool on) { editorActive_ = on; }

    void onPointerClick() override {}

    static void describe(zq::TypeInfo<EditorController>& t);

protected:
    void onLongPressDue() override;

private:
    bool editorActive_ = false;
};
