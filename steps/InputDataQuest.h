#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

class AnswerController;

// A question answered by typing: placed below a question step, it takes the place of the answer
// cards and hands its verdict to the answer controller, which branches by the step's ways.
class InputDataQuest : public zq::Component
{
public:
    std::string rightAnswer; // the expected text, exactly
    zq::Ref<AnswerController> answerController;

    void start() override;

    // Right only when input is rightAnswer character for character: letter case counts and
    // nothing is trimmed.
    void CheckInputData(std::string input);

    static void describe(zq::TypeInfo<InputDataQuest>& t);
};
