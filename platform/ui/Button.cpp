/*
 * Passes a delivered click on to onClick unless interactable_ is false, and registers the button's
 * fields and its SetInteractable method by name.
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
    t.doc("A pressable control.");
    t.field("interactable", &Button::interactable_)
        .doc("Whether the button can be pressed.")
        .field("onClick", &Button::onClick)
        .doc("Called when the button is clicked.")
        .method("SetInteractable", &Button::setInteractable);
}

} // namespace zq
