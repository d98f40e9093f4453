#pragma once

#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Registry.h"

#include <string>

namespace zq {

// A one-line text entry. Typing replaces its text and raises onValueChanged when the text
// changes; submitting (the player's enter key or a send button) raises onSubmit.
class InputField : public Component
{
public:
    const std::string& text() const { return text_; }
    // Raises onValueChanged when the text changes. Text past characterLimit is cut off.
    void setText(std::string t);
    // Sets the text without raising onValueChanged (code filling the field in).
    void setTextWithoutNotify(std::string t);
    bool interactable() const { return interactable_; }
    void setInteractable(bool i) { interactable_ = i; }
    // Characters (UTF-8 code points) the field accepts; 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int n) { characterLimit_ = n < 0 ? 0 : n; }
    // Whether a player can type into it now.
    bool editable() const { return interactable_ && isActiveAndEnabled(); }

    void submit() { onSubmit.invoke(); }

    Event onValueChanged;
    Event onSubmit;

    static void describe(TypeInfo<InputField>& t);

private:
    std::string limited(std::string t) const;

    std::string text_;
    bool interactable_ = true;
    int characterLimit_ = 0;
};

} // namespace zq
