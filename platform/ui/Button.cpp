/*
 * Checks only interactable_ on a click; Input::deliver has already tested that the component is
 * active and enabled.
 */
#include "platform/ui/Button.h"

namespace zq {

void Button::onPointerClick()
{
    if (interactable_)
        onClick.invoke();
}

void Button::describe(TypeInfo<Button>& t)
{
    t.field("interactable", &Button::interactable_)
        .field("onClick", &Button::onClick)
        .method("SetInteractable", &Button::setInteractable);
}

} // namespace zq
