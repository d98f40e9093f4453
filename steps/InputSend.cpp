/*
 * Connects the input field to the question above it and to the message log. It sits on the same
 * object as the InputField, with an InputDataQuest further up.
 */
#include "steps/InputSend.h"

#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/InputField.h"
#include "quest/GameflowController.h"
#include "steps/InputDataQuest.h"

using namespace zq;

void InputSend::SendInput()
{
    // Copied into a local before judging, because the verdict can move the quest on to another
    // step while the text is still needed for the log.
    std::string typed = requireComponent<InputField>(gameObject(), "the input field").text();
    require(getComponentInParent<InputDataQuest>(), "the InputDataQuest above " + gameObject().path())
        .CheckInputData(typed);
    require(findObjectOfType<Zandor::GameflowController>(), "the GameflowController")
        .AddMessage("Typed answer: " + typed);
}

void InputSend::describe(TypeInfo<InputSend>& t)
{
    t.doc("On the input field of a typed answer, below its InputDataQuest: the field's submit or a send "
          "button calls SendInput.");
    t.method("SendInput", &InputSend::SendInput);
}
