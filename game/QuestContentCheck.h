#pragma once

namespace zq {
struct QuestCheckContext;
}

namespace Zandor {

// The game's part of `zandor check`: content that loads but would stall or end the quest at run
// time, where the failure rule ends the operation and leaves the player stuck. Errors where the
// quest cannot go on, warnings where it can but the content is likely not what was meant.
//
// - the flow controller, answer controller, first step and info screens: the references and
//   screens they use, the time limits;
// - each step template: its recognition picture and, by kind, its cards, right answer, ways,
//   time limit and goal;
// - the steps as a graph: a way onward is any template reference (a TemplateRef field, also in
//   records and lists) from a step template's objects to another step template, so step kinds
//   added later are followed without changes here. Reported: steps that no path from the first
//   step reaches, steps with no way onward that are not the final artefact, steps from which no
//   route reaches the final artefact, goals that no artefact marks.
void checkQuestContent(zq::QuestCheckContext& cx);

} // namespace Zandor
