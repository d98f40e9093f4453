// The screenshot share: the finished frame as an RGB PNG in the app's temporary cache folder,
// handed to the share sheet with its subject and text; a second share replaces the file.

#include "editor/ScreenShotShare.h"
#include "platform/services/AppFolders.h"
#include "platform/services/ShareSheet.h"
#include "tests/platform/render/RenderFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using namespace zq;

namespace {

struct ShareWorld : test::RenderFixture
{
    // The process id keeps test runs that go on side by side out of each other's folders.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zq-share-" + std::to_string(getpid()));
    Image& background = box("Background", 0, 0, 100, 200, Color{1, 0, 0, 1});
    ScreenShotShare* share = nullptr;
    RecordingShareSheet* sheet = nullptr;

    ShareWorld()
    {
        // Clears whatever a run that never reached its destructor left under the same name.
        std::filesystem::remove_all(dir);
        AppFolders::install(ts.engine(), dir);
        auto recording = std::make_shared<RecordingShareSheet>();
        // A borrowed pointer: after the constructor, the copy handed to ShareSheet::install is
        // what keeps the sheet alive.
        sheet = recording.get();
        ShareSheet::install(ts.engine(), recording);
        ts.use<ScreenShotShare>("ScreenShotShare");
        share = &ts.make("ShareButton").addComponent<ScreenShotShare>();
        share->Subject = "Смотри, где мы";
        share->ShareMessage = "Мы на квесте";
        ts.step();
    }
    ~ShareWorld() { std::filesystem::remove_all(dir); }

    Texture saved() const { return Texture::load(dir / "cache" / "ZandorScreenshot.png"); }
};

TEST(ScreenShotShare, TheDrawnFrameGoesToTheCacheAsAnRgbPngAndToTheSheet)
{
    ShareWorld w;
    w.share->Share();
    EXPECT_TRUE(w.sheet->shared().empty()) << "the share waits for the end of the frame";
    w.ts.step();
    // The frame is captured at its end and encoded beside the game: the sheet opens in the next
    // frame, which (on the fixed-step clock) waits for the encoding.
    EXPECT_TRUE(w.sheet->shared().empty());
    w.ts.step();

    ASSERT_EQ(w.sheet->shared().size(), 1u);
    const ShareRequest r = w.sheet->shared()[0];
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0], w.dir / "cache" / "ZandorScreenshot.png");
    EXPECT_EQ(r.subject, "Смотри, где мы");
    EXPECT_EQ(r.text, "Мы на квесте");
    Texture first = w.saved();
    EXPECT_EQ(first.width(), 100);
    EXPECT_EQ(first.height(), 200);
    EXPECT_TRUE(test::near(first.pixel(50, 100), {255, 0, 0, 255}));
    // Colour type 2 in the header: RGB, no alpha.
    std::ifstream in(r.files[0], std::ios::binary);
    std::string head(26, '\0');
    in.read(head.data(), 26);
    EXPECT_EQ(static_cast<int>(head[25]), 2);

    // The second share writes the same file with the newer picture.
    w.background.setColor(Color{0, 0, 1, 1});
    w.share->Share();
    w.ts.step(2);
    ASSERT_EQ(w.sheet->shared().size(), 2u);
    EXPECT_EQ(w.sheet->shared()[1].files[0], r.files[0]);
    EXPECT_TRUE(test::near(w.saved().pixel(50, 100), {0, 0, 255, 255}));
}

TEST(ScreenShotShare, ANameThatWouldLeaveTheCacheFolderSharesNothing)
{
    ShareWorld w;
    // A parent step, an absolute path, a subfolder and an empty name. The subfolder would stay
    // inside the cache and is refused all the same, so only a plain file name passes.
    for (const char* name : {"../escape.png", "/tmp/escape.png", "sub/dir.png", ""}) {
        SCOPED_TRACE(name);
        w.share->ScreenshotName = name;
        // Cleared for each name, so every refusal has to log an error of its own.
        w.ts.clearLog();
        w.share->Share();
        w.ts.step();
        EXPECT_TRUE(w.sheet->shared().empty());
        EXPECT_FALSE(w.ts.errorLines().empty());
    }
    // Joined to the cache folder, "../escape.png" would land exactly here.
    EXPECT_FALSE(std::filesystem::exists(w.dir / "escape.png"));
}

TEST(ScreenShotShare, ACacheFolderThatLinksOutOfTheDataFolderIsNotWrittenThrough)
{
    ShareWorld w;
    const std::filesystem::path outside = w.dir.string() + "-outside";
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    std::filesystem::create_directories(w.dir / "inside");
    struct Case
    {
        std::filesystem::path target;
        bool shared;
    };
    for (const Case& c : {Case{outside, false}, Case{w.dir / "inside", true}}) {
        SCOPED_TRACE(c.target.string());
        std::filesystem::remove(w.dir / "cache");
        std::filesystem::create_directory_symlink(c.target, w.dir / "cache");
        w.ts.clearLog();
        w.share->Share();
        // Captured at the frame's end, encoded beside the game, written and shared the next frame.
        w.ts.step(2);
        EXPECT_EQ(std::filesystem::exists(c.target / "ZandorScreenshot.png"), c.shared);
        EXPECT_EQ(w.sheet->shared().size(), c.shared ? 1u : 0u);
        if (!c.shared) {
            ASSERT_FALSE(w.ts.errorLines().empty());
            EXPECT_NE(w.ts.errorLines().back().find("leads outside the data folder"), std::string::npos)
                << w.ts.errorLines().back();
        }
    }
    std::filesystem::remove_all(outside);
}

} // namespace
