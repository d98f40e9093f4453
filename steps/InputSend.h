#pragma once

#include "platform/scene/Component.h"

namespace zq {
template <class T> class TypeInfo;
}

// On the input field of a typed answer, below its InputDataQuest: the field's submit or a send
// button calls SendInput.
class InputSend : public zq::Component
{
public:
    // Judges the typed text, then writes it to the message log.
    void SendInput();

    static void describe(zq::TypeInfo<InputSend>& t);
};
