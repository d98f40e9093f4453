#include "platform/assets/Sprite.h"
#include "platform/render/PngWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include "tests/platform/render/RenderFixture.h"

using namespace zq;
using namespace zq::test;

namespace {

using P = Texture::Pixel;

// Screen 100 x 200; "at" reads from the top left, boxes are placed from the lower left.
TEST(CanvasPainterTest, TreeOrderVisibilityAndSortingOrder)
{
    RenderFixture f;
    Image& back = f.box("Back", 0, 0, 50, 50, Color::red());
    f.box("Child", 10, 10, 10, 10, Color::green(), &back.gameObject());      // over its parent
    f.box("Later", 40, 40, 20, 20, Color{0, 0, 1, 1});                      // a later sibling, on top
    f.box("Hidden", 0, 100, 10, 10, Color::white()).gameObject().setActive(false);
    Image& off = f.box("Disabled", 20, 100, 10, 10, Color::white());
    off.setEnabled(false);
    Image& under = f.box("UnderHidden", 0, 0, 5, 5, Color::white(), &f.rect("HiddenParent", 0, 0, 5, 5));
    under.gameObject().parent()->setActive(false);
    // A nested canvas switched off hides what it holds.
    GameObject& group = f.rect("Group", 60, 100, 10, 10);
    group.addComponent<Canvas>().setEnabled(false);
    f.box("InGroup", 60, 100, 10, 10, Color::white(), &group);
    f.ts.step();

    EXPECT_EQ(f.at(65, 95), (P{0, 0, 0, 255})) << "under a disabled canvas";
    EXPECT_EQ(f.at(5, 199), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.at(15, 185), (P{0, 255, 0, 255}));
    EXPECT_EQ(f.at(45, 155), (P{0, 0, 255, 255}));
    EXPECT_EQ(f.at(5, 95), (P{0, 0, 0, 255})) << "hidden";
    EXPECT_EQ(f.at(25, 95), (P{0, 0, 0, 255})) << "disabled";

    // A second root canvas made first but sorted higher is drawn over the first.
    GameObject& top = f.ts.make("Top");
    makeRect(top);
    top.addComponent<Canvas>().setSortingOrder(1);
    f.canvas->getComponent<Canvas>()->setSortingOrder(0);
    f.box("Cover", 0, 0, 100, 10, Color::white(), &top);
    EXPECT_EQ(f.at(5, 195), (P{255, 255, 255, 255}));
    top.getComponent<Canvas>()->setSortingOrder(-1);
    EXPECT_EQ(f.at(5, 195), (P{255, 0, 0, 255}));
}

TEST(CanvasPainterTest, PicturesButtonsAndScrollMasks)
{
    RenderFixture f;
    // A 2 x 1 sheet: red, green. The sprite is its green half, tinted half grey.
    auto sheet = std::make_shared<const Texture>("sheet", 2, 1, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    Image& sprite = f.box("Sprite", 0, 0, 20, 20, Color{0.5f, 0.5f, 0.5f, 1});
    sprite.setSprite(std::make_shared<const Sprite>("green", sheet, PixelRect{1, 0, 1, 1}));
    RawImage& raw = f.rect("Raw", 20, 0, 20, 20).addComponent<RawImage>();
    raw.setTexture(sheet); // stretched: red left half, green right half

    Image& pressable = f.box("Button", 0, 50, 20, 20, Color::white());
    Button& button = pressable.gameObject().addComponent<Button>();
    GameObject& label = f.rect("Label", 0, 50, 20, 20, &pressable.gameObject());
    label.addComponent<Image>().setColor(Color{0, 0, 0, 0}); // the press lands on a child

    // A scroll view of 20 x 20 whose content reaches beyond it.
    GameObject& view = f.rect("View", 50, 0, 20, 20);
    view.addComponent<ScrollRect>();
    f.box("Content", 40, 0, 40, 40, Color::green(), &view);
    f.ts.step();

    EXPECT_EQ(f.at(10, 190), (P{0, 128, 0, 255}));
    EXPECT_EQ(f.at(22, 190), (P{255, 0, 0, 255}));
    EXPECT_EQ(f.at(38, 190), (P{0, 255, 0, 255}));

    EXPECT_EQ(f.at(10, 140), (P{255, 255, 255, 255}));
    Input::of(f.ts.engine()).pointerDown(label);
    f.ts.step();
    EXPECT_EQ(f.at(10, 140), (P{199, 199, 199, 255})) << "pressed";
    Input::of(f.ts.engine()).pointerUp(label);
    button.setInteractable(false);
    f.ts.step();
    EXPECT_EQ(f.at(10, 140), (P{100, 100, 100, 255})) << "not interactable: dimmed and half see-through";

    EXPECT_EQ(f.at(55, 190), (P{0, 255, 0, 255}));
    EXPECT_EQ(f.at(45, 190), (P{0, 0, 0, 255})) << "left of the viewport";
    EXPECT_EQ(f.at(55, 170), (P{0, 0, 0, 255})) << "above the viewport";
}

TEST(CanvasPainterTest, LabelsUseTheirRectangleSizeColourAndAlignment)
{
    RenderFixture f;
    Text& t = f.rect("Label", 10, 100, 40, 20).addComponent<Text>();
    t.setText("ab");
    t.setFontSize(10);
    t.setAlignment(TextAlignment::MiddleRight);
    t.setColor(Color{1, 1, 0, 1});
    f.ts.step();
    // The line (10 high) sits in the middle of rows 80..100; "ab" ends at the right edge, x 50.
    EXPECT_EQ(f.at(42, 86), (P{255, 255, 0, 255}));
    EXPECT_EQ(f.at(47, 86), (P{255, 255, 0, 255}));
    EXPECT_EQ(f.at(38, 86), (P{0, 0, 0, 255}));
    EXPECT_EQ(f.at(42, 94), (P{0, 0, 0, 255})) << "below the baseline";
}

TEST(CanvasPainterTest, ADamagedPictureIsLeftOutAndReportedOnce)
{
    RenderFixture f;
    // A PNG whose header is sound and whose pixel data is not: it loads, and fails when drawn.
    std::vector<std::uint8_t> bytes = encodePng(Texture("x", 8, 8, std::vector<std::uint8_t>(256, 90)));
    bytes[bytes.size() - 20] ^= 0x5a;
    auto damaged = std::make_shared<const Texture>(Texture::decode(bytes, "damaged.png"));
    Image& bad = f.box("Bad", 0, 0, 50, 50, Color::white());
    bad.setSprite(std::make_shared<const Sprite>(damaged));
    f.box("Good", 50, 0, 50, 50, Color::green());
    f.ts.step();
    f.ts.clearLog();

    EXPECT_EQ(f.at(75, 190), (P{0, 255, 0, 255})) << "the rest is drawn";
    EXPECT_EQ(f.at(25, 190), (P{0, 0, 0, 255}));
    f.frame();
    std::vector<std::string> errors = f.ts.errorLines();
    ASSERT_EQ(errors.size(), 1u) << "once, however often it is drawn";
    EXPECT_NE(errors[0].find("drawing failed on /Canvas/Bad (Image): "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("damaged.png"), std::string::npos) << errors[0];
}

} // namespace
