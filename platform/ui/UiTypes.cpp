/*
 * Enters the UI component types, the label alignment names and Collider into a given registry.
 * Each component goes in under the name of its class together with the base type it extends, while
 * the fields and methods of a type are described in that type's own describe function. A new UI
 * component needs a line here as well as its own description.
 */
#include "platform/ui/UiTypes.h"

#include "platform/scene/Collider.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAlignment.h"

namespace zq {

void registerUiTypes(Registry& r)
{
    // The numbers are taken from the enumerators themselves, so reordering TextAlignment keeps the
    // names right, but an enumerator added there has no name until it is listed here.
    r.enumeration<TextAlignment>("TextAlignment", {{"UpperLeft", int(TextAlignment::UpperLeft)},
                                                   {"UpperCenter", int(TextAlignment::UpperCenter)},
                                                   {"UpperRight", int(TextAlignment::UpperRight)},
                                                   {"MiddleLeft", int(TextAlignment::MiddleLeft)},
                                                   {"MiddleCenter", int(TextAlignment::MiddleCenter)},
                                                   {"MiddleRight", int(TextAlignment::MiddleRight)},
                                                   {"LowerLeft", int(TextAlignment::LowerLeft)},
                                                   {"LowerCenter", int(TextAlignment::LowerCenter)},
                                                   {"LowerRight", int(TextAlignment::LowerRight)}});
    r.component<RectTransform, Transform>("RectTransform");
    r.component<Canvas, Component>("Canvas");
    // Graphic is entered ahead of Text, RichText, Image and RawImage, which name it as their base.
    r.component<Graphic, Component>("Graphic");
    r.component<Text, Graphic>("Text");
    r.component<RichText, Graphic>("RichText");
    r.component<Image, Graphic>("Image");
    r.component<RawImage, Graphic>("RawImage");
    r.component<Button, Component>("Button");
    r.component<InputField, Component>("InputField");
    r.component<Slider, Component>("Slider");
    // ScrollRect also implements DragHandler in C++, but only its Component base is named here.
    r.component<ScrollRect, Component>("ScrollRect");
    r.component<DragEvents, Component>("DragEvents");
    r.component<VerticalLayoutGroup, Component>("VerticalLayoutGroup");
    r.component<Collider, Component>("Collider");
}

} // namespace zq
