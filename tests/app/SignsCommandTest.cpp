// zandor signs: the table of the demo's signs, a sign that cannot be used, and check --signs' warnings.

#include "helpers/RunCommand.h"
#include "platform/assets/Texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

std::string zandor(const std::string& args)
{
    return std::string("'") + ZQ_ZANDOR_EXE + "' " + args;
}

TEST(SignsCommand, RatesEveryStepSignOfTheDemo)
{
    CommandResult r = runCommand(zandor(std::string("signs '") + ZQ_SOURCE_DIR + "/demo'"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("sign     features  evenness  found in views  rating    closest other sign"),
              std::string::npos)
        << r.output;
    // The thirteen step signs, each found.
    for (int i = 1; i <= 13; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "sign_%02d ", i);
        EXPECT_NE(r.output.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(r.output.find("sign_14"), std::string::npos);
    EXPECT_EQ(r.output.find("unusable"), std::string::npos);
    EXPECT_NE(r.output.find("  sign_01: Q1_Fountain\n"), std::string::npos);
}

TEST(SignsCommand, APlainSignIsUnusableAndFailsTheRun)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zq-signs-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(fs::path(ZQ_SOURCE_DIR) / "demo", dir, fs::copy_options::recursive);
    zq::Texture("sign_05", 512, 512, std::vector<std::uint8_t>(512 * 512 * 4, 180))
        .savePng(dir / "pictures" / "signs" / "sign_05.png");

    CommandResult r = runCommand(zandor("signs '" + dir.string() + "'"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("0/16   0%       unusable"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("1 sign is unusable"), std::string::npos);

    // check --signs reports it as a warning; the content itself is sound, so check still passes.
    // A plain check leaves the signs alone.
    CommandResult c = runCommand(zandor("check --signs '" + dir.string() + "'"));
    EXPECT_EQ(c.status, 0) << c.output;
    EXPECT_NE(c.output.find("warning: sign sign_05 is rated unusable"), std::string::npos) << c.output;
    CommandResult plain = runCommand(zandor("check '" + dir.string() + "'"));
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(plain.output.find("warning: sign"), std::string::npos) << plain.output;
    fs::remove_all(dir);
}

} // namespace
