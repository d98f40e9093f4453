#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace zq {
template <class T> class TypeInfo;
}

// A control whose long press switches editor mode: flips editorActive and raises onLongPress.
class EditorController : public zq::Component
{
public:
    zq::Event onLongPress;
    zq::Event onClick; // never raised

    bool editorActive() const { return editorActive_; }
    void setEditorActive(bool on) { editorActive_ = on; }

    void onPointerDown() override { down = true; }
    void onPointerUp() override { Reset(); }
    void onPointerClick() override {}
    void update() override;

    static void describe(zq::TypeInfo<EditorController>& t);

private:
    void Reset()
    {
        down = false;
        downTime = 0;
    }

    float holdTime = 1; // seconds
    bool down = false;
    float downTime = 0;
    bool editorActive_ = false;
};
