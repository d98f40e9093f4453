/*
 * Holds the text rules of the entry field: both setters cut the text to characterLimit_ first, and
 * only setText raises onValueChanged.
 */
#include "platform/ui/InputField.h"

namespace zq {

std::string InputField::limited(std::string t) const
{
    if (characterLimit_ <= 0)
        return t;
    // Count code points, not bytes, so that a cut never splits a character.
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted. With a limit of 2,
    // "aéb" is cut at index 3, where the third character starts, leaving "aé".
    for (size_t i = 0; i < t.size(); ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 && n++ == characterLimit_)
            return t.substr(0, i);
    return t;
}

void InputField::setText(std::string t)
{
    t = limited(std::move(t));
    // Compared after the cut, so typing past a full field raises nothing.
    if (t == text_)
        return;
    // Stored before the event, so that listeners read the new text.
    text_ = std::move(t);
    onValueChanged.invoke();
}

void InputField::setTextWithoutNotify(std::string t)
{
    text_ = limited(std::move(t));
}

void InputField::describe(TypeInfo<InputField>& t)
{
    t.doc("A one-line text entry.");
    t.field("text", &InputField::text_)
        .doc("The text typed so far.")
        .field("interactable", &InputField::interactable_)
        .doc("Whether the field can be typed into.")
        .field("characterLimit", &InputField::characterLimit_)
        .doc("Most characters it takes; 0 for no limit.")
        .field("onValueChanged", &InputField::onValueChanged)
        .doc("Called with the text after every change.")
        .field("onSubmit", &InputField::onSubmit)
        .doc("Called with the text when typing is submitted.")
        .method("SetText", &InputField::setText);
}

} // namespace zq
