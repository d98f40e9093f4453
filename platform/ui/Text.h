#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAlignment.h"

#include <string>

namespace zq {

// A plain text label. The text is shown as it stands; font size and alignment are layout data
// for a renderer.
class Text : public Graphic
{
public:
    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float s) { fontSize_ = s; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }

    static void describe(TypeInfo<Text>& t);

private:
    std::string text_;
    float fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
};

} // namespace zq
