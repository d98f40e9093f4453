// shot, expect pixel and --shots through the zandor executable, on the demo's first screen.

#include "helpers/RunCommand.h"
#include "platform/assets/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// Plays short generated scripts against the demo in a child process and judges each run by its
// exit status, its printed text and the PNG files it leaves. Every test works in a fresh temporary
// folder that holds the script and the pictures. A picture taken by one run supplies the colour
// that later runs are measured against, so the first test relies on separate runs drawing the same
// frame after the same wait.
class RenderCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("zq-render-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    CommandResult play(const std::string& script, const std::string& extra = "")
    {
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the executable reads it. A further call in the same test overwrites it.
        std::ofstream(dir_ / "s.zqs") << script;
        return runCommand(std::string("'") + ZQ_ZANDOR_EXE + "' run '" + ZQ_SOURCE_DIR + "/demo' --script '" +
                          (dir_ / "s.zqs").string() + "' " + extra);
    }
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(RenderCommands, ShotAndExpectPixelSeeTheSameFrame)
{
    CommandResult r = play("wait 1\nshot " + file("a.png") + "\n");
    ASSERT_EQ(r.status, 0) << r.output;
    zq::Texture shot = zq::Texture::load(file("a.png"));
    ASSERT_EQ(shot.width(), 1080);
    ASSERT_EQ(shot.height(), 1920);
    // The middle of the "next" button, from the top left as in the picture.
    const zq::Texture::Pixel p = shot.pixel(800, 1800);
    auto rgb = [](int r, int g, int b) {
        return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
    };
    const std::string here = "expect pixel 800 1800 ";
    // The second expectation is off by 3 in red and still holds, so the tolerance is inclusive. It
    // needs a red of at most 252, since values above 255 are refused.
    r = play("wait 1\n" + here + rgb(p.r, p.g, p.b) + "\n" + here + rgb(p.r + 3, p.g, p.b) + " 3\n");
    EXPECT_EQ(r.status, 0) << r.output;

    // Moves red by 60 away from its nearer end, which stays within 0..255 and far beyond the
    // tolerance of 10: 200 becomes 140, 100 becomes 160.
    const int off = p.r > 128 ? p.r - 60 : p.r + 60;
    r = play("wait 1\n" + here + rgb(off, p.g, p.b) + " 10\n");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("s.zqs:2: pixel 800, 1800 is " + rgb(p.r, p.g, p.b) + ", not " + rgb(off, p.g, p.b) +
                            " (tolerance 10)"),
              std::string::npos)
        << r.output;
}

TEST_F(RenderCommands, ShotsAtEveryLookAndClearErrors)
{
    CommandResult r = play("look\nwait 1\nlook\n", "--shots '" + file("shots") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists(dir_ / "shots/look-0001.png"));
    EXPECT_TRUE(fs::exists(dir_ / "shots/look-0002.png"));
    EXPECT_FALSE(fs::exists(dir_ / "shots/look-0003.png"));
    // The first look comes before the intro has faded in, so the two differ.
    EXPECT_NE(zq::Texture::load(dir_ / "shots/look-0001.png").pixels(),
              zq::Texture::load(dir_ / "shots/look-0002.png").pixels());

    const struct
    {
        std::string line, error;
    } errors[] = {
        {"shot " + file("no/such/folder/x.png"), "x.png"},
        {"expect pixel 1080 0 0 0 0", "pixel 1080, 0 is outside the screen of 1080x1920"},
        {"expect pixel 0 0 256 0 0", "red 256 is not a value of 0..255"},
        {"expect pixel 0 0 0 0", "usage: expect pixel X Y R G B [TOL]"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.line);
        r = play(e.line + "\n");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("s.zqs:1: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(e.error), std::string::npos) << r.output;
    }
}

} // namespace
