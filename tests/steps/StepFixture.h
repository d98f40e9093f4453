#pragma once

// Question and artefact steps on the quest flow's scene contract: card templates built in code,
// question steps with a number of answers, and the player's moves (close the start panel, show
// and take away the sign, wait out the greeting effect).

#include "steps/iQuestArtefact.h"
#include "steps/iQuestTask.h"
#include "tests/helpers/QuestFixture.h"

#include <memory>
#include <string>
#include <vector>

class AnswerItem;

namespace zq::test {

class StepFixture : public QuestFixture
{
protected:
    // Runs the first frame.
    StepFixture();

    // A card template: the card's texts, help texts with their backdrops, a picture area holding
    // the picture, and a background child of that name. Owned by the fixture.
    GameObject& cardTemplate(const std::string& background = "Background");
    // A question step whose answers use that card ("answer 0", "answer 1", ... as main texts).
    GameObject& question(const std::string& name, const std::string& sign, int answers, int right,
                         GameObject* card = nullptr);
    static Zandor::iQuestTask& taskOf(const GameObject& step);
    static Zandor::iQuestArtefact& artefactOf(const GameObject& step);

    // Makes the step current and runs its start hook; returns the instance.
    GameObject& play(GameObject& stepTemplate);
    // The player closes the start panel, which starts the camera again.
    void closeStartPanel();
    // The sign comes into view (after the player closed the start panel) and one frame runs.
    void showSign(const std::string& sign);
    void hideSign(const std::string& sign);
    // Shows the sign and waits out the greeting effect, so that the cards exist.
    void findAndGreet(const std::string& sign);

    // The step's cards in card order (children named Answer0, Answer1, ...), and which are shown.
    std::vector<GameObject*> cards(const GameObject& step);
    std::vector<bool> shown(const GameObject& step);
    // The name of the sign that is trackable now ("" when none).
    std::string currentSign();

    Text* effectLabel = nullptr;

private:
    std::vector<std::unique_ptr<GameObject>> templates_;
};

} // namespace zq::test
