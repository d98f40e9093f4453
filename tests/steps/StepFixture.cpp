/*
 * Builds question steps and card templates in code and plays the user's moves against them. A test
 * makes a template, plays it to get the live instance, and then shows or hides signs; each of
 * these moves runs at least one frame, so its effects can be checked as soon as the call returns.
 * Card templates are kept by the fixture, because the answer data holds only pointers to them.
 */
#include "tests/steps/StepFixture.h"

#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "quest/LoadIT.h"
#include "steps/AnswerItem.h"

#include <stdexcept>

namespace zq::test {

StepFixture::StepFixture()
{
    // Needs the effect object to have its EffectLabel child already, so the base fixture must have
    // built the scene by now.
    effectLabel = effect->gameObject().findChild("EffectLabel")->getComponent<Text>();
    begin();
}

// The child names matter as much as the pointers: tests find the background by its name. The
// template is held through a unique_ptr, so the returned reference stays valid when more templates
// are added.
GameObject& StepFixture::cardTemplate(const std::string& background)
{
    auto root = std::make_unique<GameObject>("Card");
    root->replaceTransform(std::make_unique<RectTransform>());
    auto part = [&](GameObject& parent, const std::string& name) -> GameObject& {
        auto g = std::make_unique<GameObject>(name);
        g->replaceTransform(std::make_unique<RectTransform>());
        return parent.adoptChild(std::move(g));
    };
    AnswerItem& item = root->addComponent<AnswerItem>();
    item.upBack = &part(*root, "UpBack");
    item.upHelp = &part(*root, "UpHelp").addComponent<RichText>();
    item.downBack = &part(*root, "DownBack");
    item.downHelp = &part(*root, "DownHelp").addComponent<RichText>();
    item.mainTmpTitle = &part(*root, "Title").addComponent<RichText>();
    item.mainTmpText = &part(*root, "Text").addComponent<RichText>();
    item.additionalCanvas = &part(*root, "PictureArea");
    // The picture sits inside the picture area, so switching the area off hides it too.
    item.image = &part(*item.additionalCanvas, "Picture").addComponent<Image>();
    item.mainBackground = &part(*root, background);
    templates_.push_back(std::move(root));
    return *templates_.back();
}

// The right answer is an index from 0: with 3 answers and right 2, "answer 2" is the right one.
// All answers share one card template and differ only in their texts.
GameObject& StepFixture::question(const std::string& name, const std::string& sign, int answers, int right,
                                  GameObject* card)
{
    GameObject& step = makeStep(name, sign, "iQuestTask");
    Zandor::iQuestTask& task = taskOf(step);
    task.Question = "Question of " + name;
    task.rightAnswerIndex = right;
    GameObject& base = card ? *card : cardTemplate();
    for (int i = 0; i < answers; ++i) {
        Zandor::iQuestTask::AnswerItemData a;
        a.basePref = &base;
        a.mainText = "answer " + std::to_string(i);
        a.titleText = "title " + std::to_string(i);
        task.AnswerList.add(a);
    }
    return step;
}

// Throws instead of returning null, so a test that passes the wrong kind of step stops with the
// step's name in the message.
Zandor::iQuestTask& StepFixture::taskOf(const GameObject& step)
{
    auto* t = step.getComponent<Zandor::iQuestTask>();
    if (!t)
        throw std::logic_error(step.name() + " is not a question step");
    return *t;
}

Zandor::iQuestArtefact& StepFixture::artefactOf(const GameObject& step)
{
    auto* t = step.getComponent<Zandor::iQuestArtefact>();
    if (!t)
        throw std::logic_error(step.name() + " is not an artefact step");
    return *t;
}

GameObject& StepFixture::play(GameObject& stepTemplate)
{
    loadIT->CreateTrack(&questOf(stepTemplate));
    // The start hook runs in this frame, so callers get an instance that has already opened its
    // start panel.
    step();
    GameObject* inst = currentInstance();
    if (!inst)
        throw std::logic_error("no step instance after playing " + stepTemplate.name());
    return *inst;
}

void StepFixture::closeStartPanel()
{
    startPanel->setActive(false);
    ar.camera.start();
}

void StepFixture::showSign(const std::string& sign)
{
    // A sign that appears while the panel is up is dropped, so the panel has to go first.
    closeStartPanel();
    ar.recogniser.showSign(sign);
    step();
}

void StepFixture::hideSign(const std::string& sign)
{
    ar.recogniser.hideSign(sign);
    step();
}

void StepFixture::findAndGreet(const std::string& sign)
{
    showSign(sign);
    // Slightly longer than the three seconds of the greeting, so the cards exist on return.
    runFor(3.1);
}

// Counts up from Answer0 and stops at the first name that is missing, so the hidden copy named
// like Answer2_backhelp is not among the result.
std::vector<GameObject*> StepFixture::cards(const GameObject& step)
{
    std::vector<GameObject*> out;
    for (int i = 0;; ++i) {
        GameObject* c = step.findChild("Answer" + std::to_string(i));
        if (!c)
            return out;
        out.push_back(c);
    }
}

std::vector<bool> StepFixture::shown(const GameObject& step)
{
    std::vector<bool> out;
    for (GameObject* c : cards(step))
        out.push_back(c->activeSelf());
    return out;
}

// With several targets the last one in the list counts.
std::string StepFixture::currentSign()
{
    auto ts = targets();
    return ts.empty() ? std::string() : ts.back()->gameObject().name();
}

} // namespace zq::test
