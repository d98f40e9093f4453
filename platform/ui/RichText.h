#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

#include <string>

namespace zq {

// A label whose text may carry markup tags ("<b>", "<color=#ff0000>"). The text is kept exactly
// as set, tags included; plainText() is what a reader sees.
class RichText : public Graphic
{
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float s) { fontSize_ = s; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }

    // The text without its tags. A '<' that does not open a well-formed tag stays as it is.
    std::string plainText() const;

    static void describe(TypeInfo<RichText>& t);

private:
    std::string text_;
    float fontSize_ = 36;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

} // namespace zq
