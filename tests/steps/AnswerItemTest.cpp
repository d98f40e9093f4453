/*
 * Checks how an answer card fills its parts from the data of one answer, and what happens to its
 * background object. The fixture makes each card under one holder, switches it off and then fills
 * it, so the tests see filling alone, with no other step code taking part. Background tests read
 * the order of the holder's children after a frame has run; content tests read the card's own
 * parts straight after filling.
 */
#include "steps/AnswerItem.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "tests/steps/StepFixture.h"

#include <gtest/gtest.h>

using namespace zq;
using namespace zq::test;
using Item = Zandor::iQuestTask::AnswerItemData;

namespace {

class AnswerCard : public StepFixture
{
protected:
    GameObject& holder = world.make("Step");
    int made = 0;

    // A card made under the holder as the question step makes it (hidden), then filled.
    AnswerItem& fill(GameObject& card, const Item& item)
    {
        GameObject& g = scene().instantiate(card, &holder);
        // The counter gives the cards the names Answer0, Answer1 and so on in the order of the
        // calls, which the expected child lists rely on.
        g.setName("Answer" + std::to_string(made++));
        g.setActive(false);
        AnswerItem& a = *g.getComponent<AnswerItem>();
        a.FeelAnswer(item);
        return a;
    }
    // Objects already marked for destruction are left out, because they stay among the children
    // until the frame ends.
    std::vector<std::string> childNames(const GameObject& g)
    {
        std::vector<std::string> out;
        for (auto& c : g.children())
            if (!c->destroyPending())
                out.push_back(c->name());
        return out;
    }
};

} // namespace

TEST_F(AnswerCard, CardsSharingABackgroundNameLeaveOneBackgroundFirstUnderTheStep)
{
    GameObject& card = cardTemplate("Background");
    std::vector<AnswerItem*> filled;
    for (int i = 0; i < 3; ++i)
        filled.push_back(&fill(card, Item{}));
    step(); // the dropped backgrounds go at the end of the frame

    EXPECT_EQ(childNames(holder), (std::vector<std::string>{"Background", "Answer0", "Answer1", "Answer2"}));
    EXPECT_TRUE(holder.child(0).activeInHierarchy()) << "it stays up while every card is hidden";
    // The first card's background is the one that survives; the second and third cards find one of
    // that name in place and drop their own.
    EXPECT_EQ(filled[0]->mainBackground.get(), &holder.child(0));
    for (AnswerItem* a : filled)
        EXPECT_EQ(a->gameObject().findChild("Background"), nullptr);
    EXPECT_TRUE(failures().empty()) << failures().front();
}

TEST_F(AnswerCard, CardsWithDifferentBackgroundsEachMoveTheirOwn)
{
    // Traced through the loop: after the first card the holder has Paper, Answer0; after the
    // second Stone, Paper, Answer0, Answer1; the third puts Wood in front of these.
    for (const char* name : {"Paper", "Stone", "Wood"})
        fill(cardTemplate(name), Item{});
    step();
    // Each one goes first in turn, so the last card's is in front of the others.
    EXPECT_EQ(childNames(holder),
              (std::vector<std::string>{"Wood", "Stone", "Paper", "Answer0", "Answer1", "Answer2"}));
}

struct ContentCase
{
    // Used as the test name's suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::string up;
    std::string down;
    bool picture;
    bool extra;
};

class AnswerCardContent : public AnswerCard, public ::testing::WithParamInterface<ContentCase>
{
};

TEST_P(AnswerCardContent, EmptyPartsAreHiddenAndTheRestFilled)
{
    const ContentCase c = GetParam();
    // Lives on the stack and is only pointed to by the item, so it has to stay in scope until the
    // card is filled; the card gets a clone, not this object.
    GameObject extra("Extra");
    Item item;
    item.mainText = "<b>main</b>";
    item.titleText = "title";
    item.helpTextUp = c.up;
    item.helpTextDown = c.down;
    if (c.picture)
        item.answerPicture = std::make_shared<const Sprite>(picture("photo"));
    if (c.extra)
        item.additionalPref = &extra;
    AnswerItem& a = fill(cardTemplate(), item);
    GameObject& card = a.gameObject();

    EXPECT_EQ(a.mainTmpText->text(), "<b>main</b>");
    EXPECT_EQ(a.mainTmpTitle->text(), "title");
    // An empty help text must switch off both the text object and its backdrop, or an empty
    // backdrop would be left on the card.
    EXPECT_EQ(a.upHelp->gameObject().activeSelf(), !c.up.empty());
    EXPECT_EQ(a.upBack->activeSelf(), !c.up.empty());
    EXPECT_EQ(a.upHelp->text(), c.up);
    EXPECT_EQ(a.downHelp->gameObject().activeSelf(), !c.down.empty());
    EXPECT_EQ(a.downBack->activeSelf(), !c.down.empty());
    EXPECT_EQ(a.downHelp->text(), c.down);
    EXPECT_EQ(a.additionalCanvas->activeSelf(), c.picture);
    EXPECT_EQ(a.image->sprite(), item.answerPicture);
    EXPECT_EQ(card.findChild("Extra(Clone)") != nullptr, c.extra);
    EXPECT_FALSE(card.activeSelf()) << "filling does not show the card";
    EXPECT_TRUE(failures().empty()) << failures().front();
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerCardContent,
                         ::testing::Values(ContentCase{"TitleAndTextOnly", "", "", false, false},
                                           ContentCase{"OnlyLowerHelp", "", "look down", false, false},
                                           ContentCase{"OnlyUpperHelp", "look up", "", false, false},
                                           ContentCase{"EverythingWithExtraContent", "up", "down", true,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });
