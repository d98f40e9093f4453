#pragma once

namespace zq {
class Component;
}
class AnswerController;

// What an answer part below a question step (typed answer, picture choice, puzzle) does when it
// starts: it hides the controller's card panel and makes the step above the part the thing the
// controller judges, so that its right and wrong operations branch by that step's ways.
void takeAnswersFor(AnswerController& answers, const zq::Component& part);
