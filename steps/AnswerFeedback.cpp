/*
 * Shows a reaction text for a limited time. Show sets the text, colour and end time, and update
 * hides everything once that time has passed. shownUntil_ ties them together: a negative value
 * means that nothing is showing.
 */
#include "steps/AnswerFeedback.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/ui/Text.h"

using namespace zq;

void AnswerFeedback::start()
{
    // Show may have been called before start; hiding without this test would wipe out a reaction
    // that is already up.
    if (shownUntil_ < 0)
        setShown(false);
}

void AnswerFeedback::setShown(bool on)
{
    if (label)
        label->setActive(on);
    if (backdrop)
        backdrop->setActive(on);
}

void AnswerFeedback::Show(const std::string& reaction, bool right)
{
    // An empty reaction changes nothing, so an earlier one stays up for the rest of its time.
    if (reaction.empty())
        return;
    Text& text = requireComponent<Text>(require(label.get(), "the label of the answer feedback"),
                                        "the text of the answer feedback");
    text.setText(reaction);
    text.setColor(right ? Color{0.55f, 0.95f, 0.55f, 1} : Color{1, 0.62f, 0.55f, 1});
    setShown(true);
    // Each call sets a new end time: with seconds at 3, a reaction at 10.0 ends at 13.0, and
    // another at 12.0 moves the end to 15.0.
    shownUntil_ = engine().realtimeSinceStartup() + seconds;
}

void AnswerFeedback::update()
{
    if (shownUntil_ >= 0 && engine().realtimeSinceStartup() >= shownUntil_) {
        // Back to the idle value, so that the hiding is done once and not on every later update.
        shownUntil_ = -1;
        setShown(false);
    }
}

void AnswerFeedback::describe(TypeInfo<AnswerFeedback>& t)
{
    t.doc("Shows the question's reaction to an answer (its RightReaction or WrongReaction) on a label, in "
          "green or red, for a few seconds of real time while the next step comes up.");
    t.field("seconds", &AnswerFeedback::seconds)
        .doc("How long a reaction stays, in seconds of real time.")
        .field("label", &AnswerFeedback::label)
        .doc("The object whose text label shows the reaction; shown only with one.")
        .field("backdrop", &AnswerFeedback::backdrop)
        .doc("Shown behind the text while a reaction shows; may be none.");
}
