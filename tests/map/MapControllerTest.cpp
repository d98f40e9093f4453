#include "tests/map/MapFixture.h"

#include "platform/render/FrameRenderer.h"
#include "platform/backends/freetype/FreetypeRasteriser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/core/FloatText.h"
#include "platform/services/HttpClient.h"
#include "platform/ui/Text.h"
#include "quest/iQuest.h"

#include <gtest/gtest.h>

namespace zq::test {
namespace {

class MapControllerTest : public MapFixture
{
protected:
    void SetUp() override
    {
        begin();
        introPanel->setActive(true);
        map->Prepare();
        step();
    }
    std::string requestText() const { return formDecode(http->requests().back().url); }
};

TEST_F(MapControllerTest, PrepareHidesTheQuestShowsTheMapAndListsEveryPoint)
{
    EXPECT_FALSE(introPanel->activeSelf());
    EXPECT_FALSE(startPanel->activeSelf());
    EXPECT_FALSE(uiPanel->activeSelf());
    EXPECT_FALSE(goalsPanel->activeSelf());
    EXPECT_TRUE(mapView->activeSelf());
    ASSERT_EQ(map->qUITargets.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&entry(i).parent()->transform(), &list->transform());
        EXPECT_EQ(entry(i).getComponent<Image>()->sprite(), questOf(*steps[i]).signImage);
        EXPECT_EQ(entryText(i), steps[i]->name());
    }
    // A second Prepare lists them again beside the first.
    map->Prepare();
    EXPECT_EQ(map->qUITargets.size(), 6);
}

TEST_F(MapControllerTest, ThreePlacementsTurnGreenAddMarkersAndShowTheExitAfterTheLast)
{
    const size_t mark = messageMark();
    const float fixes[3][2] = {{55.75f, 37.61f}, {55.7512f, 37.6184f}, {-33.8688f, 151.2093f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        select(i);
        EXPECT_EQ(currentImage->sprite()->texture(), questOf(*steps[i]).recognitionImage);
        const size_t sent = http->requests().size();
        placeAt(fixes[i][0], fixes[i][1]);
        // A placement after the first finds the previous fix still set and proceeds with it at
        // once; its own locator's fix only arrives after it.
        const int used = i == 0 ? 0 : i - 1;
        const std::string coords = floatText(fixes[used][0]) + " / " + floatText(fixes[used][1]);
        EXPECT_EQ(map->tPoints[i].status, MapController::qTargetStatus::place);
        EXPECT_EQ(map->tPoints[i].coordinates, coords);
        EXPECT_EQ(entry(i).getComponent<Image>()->color(), (Color{0, 1, 0, 1}));
        EXPECT_EQ(entryText(i), steps[i]->name() + "\n" + coords);
        EXPECT_FALSE(entry(i).getComponent<Button>()->enabled());
        EXPECT_EQ(exitButton->activeSelf(), i == 2);
        // The refresh asks for a new picture with the marker at the new place.
        ASSERT_GT(http->requests().size(), sent);
        EXPECT_NE(requestText().find("color:green|label:" + steps[i]->name() + "|" + floatText(fixes[used][0]) +
                                     "," + floatText(fixes[used][1])),
                  std::string::npos)
            << requestText();
    }
    // The one record is listed three times, each listing showing the last placement behind the
    // icon prefix.
    EXPECT_EQ(maps->markers.size(), 4);
    const std::string last = "&markers=icons:https://icons.test/mapfiles/kml/shapes/open-diamond.png"
                             "&markers=size:tiny|color:green|label:A1_Tower|55.7512,37.6184";
    EXPECT_NE(requestText().find(last + last + last + "&key="), std::string::npos) << requestText();

    const auto messages = messagesSince(mark);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "set point refresh 37.61 / 55.75"), messages.end());

    // Placing a placed point again only rewrites its coordinates.
    select(0);
    const size_t markers = static_cast<size_t>(maps->markers.size());
    placeAt(10.5f, 20.25f);
    EXPECT_EQ(map->tPoints[0].coordinates, "-33.8688 / 151.2093");
    EXPECT_EQ(entryText(0), steps[0]->name() + "\n55.75 / 37.61");
    EXPECT_EQ(static_cast<size_t>(maps->markers.size()), markers);
}

TEST_F(MapControllerTest, SelectionByPictureName)
{
    engine().dispatch("test", map, [&] { map->selectQuest("no such picture"); });
    EXPECT_EQ(currentImage->sprite(), nullptr);
    EXPECT_FALSE(failures().empty());

    // Two steps whose sign pictures share a name: the first in the list is chosen.
    questOf(*steps[2]).signImage = std::make_shared<const Sprite>(QuestFixture::picture("sign_Q2_Tram"));
    map->selectQuest("sign_Q2_Tram");
    EXPECT_EQ(map->currrentQuest.questTarget, map->tPoints[1].questTarget);
}

TEST_F(MapControllerTest, APlacementWithoutSelectionWritesOnlyTheSceneRecord)
{
    const size_t mark = messageMark();
    placeAt(55.75f, 37.61f);
    const auto messages = messagesSince(mark);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "set point refresh 37.61 / 55.75"), messages.end());
    EXPECT_EQ(map->currrentQuest.coordinates, "55.75 / 37.61");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(map->tPoints[i].status, MapController::qTargetStatus::show);
}

TEST_F(MapControllerTest, AFixAtZeroIsNoFixAndALaterPlacementUsesTheLastOne)
{
    select(0);
    placeAt(0.f, 37.61f);
    EXPECT_EQ(map->tPoints[0].status, MapController::qTargetStatus::show) << "latitude 0 counts as none";
    placeAt(55.75f, 37.61f);
    EXPECT_EQ(map->tPoints[0].status, MapController::qTargetStatus::place) << "the waiting placement went on";

    // The next placement proceeds at once with the last fix, before its own locator reports.
    select(1);
    location->setStatus(LocationServiceStatus::Initializing);
    map->SetTargetPoint();
    step(2);
    EXPECT_EQ(map->tPoints[1].coordinates, "55.75 / 37.61");
}

TEST_F(MapControllerTest, APictureShotReplacesTheEntrysPicture)
{
    FrameRenderer::install(engine(), makeFreetypeRasteriser());
    select(1);
    map->ChangePicture();
    step();
    EXPECT_TRUE(shotButton->activeSelf());
    EXPECT_FALSE(editPanel->activeSelf());
    map->MakeScreenShot();
    step(2);
    EXPECT_FALSE(shotButton->activeSelf());
    EXPECT_TRUE(editPanel->activeSelf());
    ASSERT_TRUE(map->newTargetImage);
    EXPECT_EQ(map->newTargetImage->width(), 680);
    EXPECT_EQ(map->newTargetImage->rect(), (PixelRect{0, 1920 - 680, 680, 680}));

    // The entry received the picture of the shot taken before the call: none yet.
    EXPECT_EQ(map->qUITargets[1].newTarget, nullptr);
    map->ChangePicture();
    step();
    EXPECT_EQ(map->qUITargets[1].newTarget, map->newTargetImage);
    EXPECT_EQ(currentImage->sprite(), map->newTargetImage);
}

TEST_F(MapControllerTest, ChangePictureWithoutSelectionStopsAfterShowingTheShotButton)
{
    map->ChangePicture();
    step(2);
    EXPECT_TRUE(shotButton->activeSelf());
    EXPECT_FALSE(editPanel->activeSelf());
    EXPECT_FALSE(failures().empty());
}

} // namespace
} // namespace zq::test
