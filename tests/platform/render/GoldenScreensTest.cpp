// Pictures of the demo's screens against committed ones: the introduction with its Cyrillic text,
// a step's start panel, a question with its cards over the sign, the goals strip with every goal
// reached. Both sides are compared downscaled and with a tolerance, so that a change of font
// hinting or of a rounding passes while a missing or moved panel does not.
//
// ZQ_UPDATE_GOLDEN=1 writes the pictures instead of comparing (scripts/update-goldens.sh).

#include "helpers/RunCommand.h"
#include "platform/render/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

constexpr int kDownscale = 8; // 1080 x 1920 becomes 135 x 240

struct Difference
{
    double meanAbs = 0;       // per channel, 0..255
    double farFraction = 0;   // of pixels with a channel off by more than 48
};

Difference compare(const zq::Texture& a, const zq::Texture& b)
{
    Difference d;
    const auto& pa = a.pixels();
    const auto& pb = b.pixels();
    long far = 0;
    double sum = 0;
    for (std::size_t i = 0; i < pa.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int x = std::abs(int(pa[i + c]) - int(pb[i + c]));
            sum += x;
            worst = std::max(worst, x);
        }
        far += worst > 48;
    }
    const double n = double(pa.size() / 4);
    d.meanAbs = sum / (n * 3);
    d.farFraction = far / n;
    return d;
}

TEST(GoldenScreensTest, DemoScreensLookAsCommitted)
{
    const fs::path source = ZQ_SOURCE_DIR;
    const fs::path golden = source / "tests/data/golden";
    const fs::path dir = fs::temp_directory_path() / ("zq-golden-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string cmd = "cd '" + dir.string() + "' && '" + ZQ_ZANDOR_EXE + "' run '" + (source / "demo").string() +
                            "' --script '" + (golden / "demo-screens.zqs").string() + "'";
    CommandResult r = runCommand(cmd);
    ASSERT_EQ(r.status, 0) << r.output;

    const bool update = std::getenv("ZQ_UPDATE_GOLDEN") != nullptr;
    for (const char* name : {"intro", "start-panel", "question", "goals"}) {
        SCOPED_TRACE(name);
        zq::Texture shot = zq::Texture::load(dir / (std::string(name) + ".png"));
        ASSERT_EQ(shot.width(), 1080);
        ASSERT_EQ(shot.height(), 1920);
        zq::Texture small = shot.resized(shot.width() / kDownscale, shot.height() / kDownscale);
        const fs::path file = golden / (std::string(name) + ".png");
        if (update) {
            zq::writePng(small, file, zq::PngOptions::libpngDefaults());
            continue;
        }
        ASSERT_TRUE(fs::exists(file)) << file << " is missing: run scripts/update-goldens.sh";
        zq::Texture want = zq::Texture::load(file);
        ASSERT_EQ(want.width(), small.width());
        ASSERT_EQ(want.height(), small.height());
        Difference d = compare(small, want);
        EXPECT_LT(d.meanAbs, 3.0) << "the screen differs from " << file;
        EXPECT_LT(d.farFraction, 0.01) << "the screen differs from " << file;
    }
    fs::remove_all(dir);
}

} // namespace
