// The answer parts below a question step: the typed answer and the picture choice hand their
// verdict to the answer controller; the team colour switch.

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "steps/AnswerController.h"
#include "steps/InputDataQuest.h"
#include "steps/InputSend.h"
#include "steps/SelectPictureQuest.h"
#include "steps/TeamController.h"
#include "tests/steps/StepFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;

namespace {

// Both builders make questions with no card answers, so the verdict has to come from the typed
// field or the tapped picture. They wire the parts on the template before it is played; the player
// helpers then look the parts up below currentInstance(), which is a copy of that template.
class AnswerParts : public StepFixture
{
protected:
    GameObject& stepTo(const std::string& name) { return makeStep(name, name); }

    // A question without cards whose answer is typed into the field "Answer/Field", which submits
    // to its InputSend; its wrong way is itself.
    GameObject& typedQuestion(const std::string& name, const std::string& expected, GameObject& right)
    {
        GameObject& q = question(name, name, 0, 0);
        taskOf(q).rightWayQuest = &questOf(right);
        taskOf(q).wrongWayQuest = &questOf(q);
        auto answer = std::make_unique<GameObject>("Answer");
        answer->addComponent<InputDataQuest>().rightAnswer = expected;
        auto field = std::make_unique<GameObject>("Field");
        auto& input = field->addComponent<InputField>();
        auto& send = field->addComponent<InputSend>();
        // The target method is named by a string, so the compiler does not notice when SendInput
        // is renamed and this text is not.
        input.onSubmit.addPersistentListener({Ref<Object>(&send), "SendInput", {}});
        answer->adoptChild(std::move(field));
        q.adoptChild(std::move(answer));
        return q;
    }

    // The player types text into the current step's field and submits it; the next step starts.
    void typeAnswer(const std::string& text)
    {
        // Looked up anew on each call, because a wrong answer replaces the instance and a pointer
        // from the last round would be stale. The current step must have this path, as the result
        // is dereferenced unchecked.
        GameObject& field = *currentInstance()->findPath("Answer/Field");
        Input& in = Input::of(engine());
        in.typeText(field, text);
        in.submit(field);
        step();
    }

    // A question without cards that shows the pictures A, B and C under "Choice"; B is right.
    // Each picture's button passes the picture itself.
    GameObject& pictureQuestion(const std::string& name, GameObject& right, GameObject& wrong)
    {
        GameObject& q = question(name, name, 0, 0);
        taskOf(q).rightWayQuest = &questOf(right);
        taskOf(q).wrongWayQuest = &questOf(wrong);
        GameObject& choice = q.adoptChild(std::make_unique<GameObject>("Choice"));
        auto& select = choice.addComponent<SelectPictureQuest>();
        for (const char* n : {"A", "B", "C"}) {
            GameObject& picture = choice.adoptChild(std::make_unique<GameObject>(n));
            picture.addComponent<Image>();
            EventArg arg;
            arg.kind = ArgKind::Object;
            arg.object = Ref<Object>(&picture);
            picture.addComponent<Button>().onClick.addPersistentListener({Ref<Object>(&select), "CheckInputData", arg});
        }
        // Set after the loop, because B exists only once the loop has adopted it.
        select.rightAnswer = choice.findChild("B");
        return q;
    }

    void tapPicture(const std::string& name)
    {
        GameObject& picture = *currentInstance()->findPath("Choice/" + name);
        Input& in = Input::of(engine());
        in.pointerDown(picture);
        in.pointerUp(picture);
        in.click(picture);
        step();
    }
};

} // namespace

TEST_F(AnswerParts, ATypedAnswerIsRightOnlyCharacterForCharacter)
{
    GameObject& right = stepTo("right");
    GameObject& q = typedQuestion("Q", "Благовест", right);
    struct Case
    {
        const char* typed;
        bool right;
    } cases[] = {{"Благовест", true},  {"благовест", false}, {"БЛАГОВЕСТ", false},
                 {"Благовест ", false}, {" Благовест", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        // Starting at 1 makes both outcomes visible: a right answer brings the count to 0, and a
        // wrong one to 2, which is still one short of the third that would take the right way.
        answers->wrongAnswerCounter = 1;
        // Switched on by hand, so that the check after play() shows that the start of the step
        // switched it off.
        answerPanel->setActive(true);
        GameObject& inst = play(q);
        EXPECT_FALSE(answerPanel->activeSelf()) << "the card panel is not needed";
        EXPECT_EQ(answers->activeAnswer.get(), &inst);
        findAndGreet("Q");
        typeAnswer(c.typed);
        EXPECT_EQ(currentSign(), c.right ? "right" : "Q");
        EXPECT_EQ(answers->wrongAnswerCounter, c.right ? 0 : 2);
        std::string log = infoText();
        // Takes the last log line: rfind finds the last newline and + 1 steps past it. Without a
        // newline, npos + 1 wraps to 0 and the whole text is taken. For the empty input the line
        // ends right after the colon and the space.
        EXPECT_EQ(log.substr(log.rfind('\n') + 1), std::string("Typed answer: ") + c.typed);
    }
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(AnswerParts, TheThirdWrongAnswerInARowAcrossStepsTakesTheTypedQuestionsRightWay)
{
    GameObject& right = stepTo("right");
    GameObject& typed = typedQuestion("T", "Благовест", right);
    GameObject& cards = question("C", "C", 3, 2);
    taskOf(cards).rightWayQuest = &questOf(right);
    taskOf(cards).wrongWayQuest = &questOf(typed);

    play(cards);
    findAndGreet("C");
    // Card 0 is shown first, so one PlusAnswer() moves on to card 1. The right index is 2, which
    // makes this the first wrong answer and leads to T.
    answers->PlusAnswer();
    answers->SelectAnswer();
    step();
    ASSERT_EQ(currentSign(), "T");
    EXPECT_EQ(answers->wrongAnswerCounter, 1);
    findAndGreet("T");
    typeAnswer("Колокол");
    ASSERT_EQ(currentSign(), "T") << "the second wrong answer asks again";
    EXPECT_EQ(answers->wrongAnswerCounter, 2);
    hideSign("T");
    findAndGreet("T");
    // Wrong just by the case of its first letter. The count going from 2 to 3 is what takes the
    // right way and puts the count back to 0.
    typeAnswer("благовест");
    EXPECT_EQ(currentSign(), "right") << "the third wrong answer counts as right";
    EXPECT_EQ(answers->wrongAnswerCounter, 0);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(AnswerParts, TheRightPictureTakesTheRightWayWhateverTheCountAndClearsIt)
{
    GameObject& right = stepTo("right");
    GameObject& wrong = stepTo("wrong");
    GameObject& q = pictureQuestion("P", right, wrong);

    GameObject& inst = play(q);
    EXPECT_FALSE(answerPanel->activeSelf());
    EXPECT_EQ(answers->activeAnswer.get(), &inst);
    findAndGreet("P");
    tapPicture("A");
    EXPECT_EQ(currentSign(), "wrong");
    EXPECT_EQ(answers->wrongAnswerCounter, 1);

    // Two wrong answers already stand here, and the right picture still takes the right way and
    // clears them.
    answers->wrongAnswerCounter = 2;
    play(q);
    findAndGreet("P");
    tapPicture("B");
    EXPECT_EQ(currentSign(), "right");
    EXPECT_EQ(answers->wrongAnswerCounter, 0);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(AnswerParts, TheTeamImageTurnsRedOrBlue)
{
    GameObject& holder = world.make("Team");
    Image& image = world.make("Badge", &holder).addComponent<Image>();
    TeamController& team = holder.addComponent<TeamController>();
    // The controller is given the badge's game object rather than its Image; the colour is then
    // read back from the Image on that object.
    team.team = image.gameObject();
    team.SetTeamRed(true);
    EXPECT_EQ(image.color(), Color(1, 0, 0, 1));
    team.SetTeamRed(false);
    EXPECT_EQ(image.color(), Color(0, 0, 1, 1));
}
