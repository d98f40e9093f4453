#pragma once

#include <string>

namespace Zandor {

// What the conductor (GameflowController) asks of the game's parts that sit above quest/ in the
// game's order: each part implements one of these beside its Component base, and the conductor
// finds it on its object or in the scene by the interface, so quest/ includes none of timers/,
// steps/ or screens/.

// The whole quest's countdown (timers/totalTimer).
class QuestCountdown
{
public:
    virtual ~QuestCountdown() = default;
    virtual void setMinutesAvailable(int minutes) = 0;
    virtual int secondsCounted() const = 0;
    virtual void setSecondsCounted(int seconds) = 0;
    virtual void showLabel(bool on) = 0;
};

// The introduction and closing screens (screens/InfoPanelsController).
class QuestScreens
{
public:
    virtual ~QuestScreens() = default;
    virtual void showScreensSequence() = 0;
    virtual void showOutroScreen(std::string name) = 0;
    virtual void hideStartPanel() = 0;
    // Appends to the text of the screen shown now.
    virtual void addToScreenText(const std::string& text) = 0;
};

// Marks a question step (steps/iQuestTask): a step time-out on it draws an answer card.
class QuestQuestion
{
public:
    virtual ~QuestQuestion() = default;
};

// The answer cards of the current question and their judge (steps/AnswerController).
class QuestAnswers
{
public:
    virtual ~QuestAnswers() = default;
    virtual int answerCardCount() const = 0;
    // Makes card i the one to be judged; a card that is not there fails as a list index does.
    virtual void takeAnswerCard(int i) = 0;
    virtual void selectAnswer() = 0;
};

} // namespace Zandor
