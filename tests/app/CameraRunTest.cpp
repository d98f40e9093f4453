// zandor run --camera: the source is opened from the argument, scripted signs are refused, and
// look tells what the recogniser sees.

#include "helpers/RunCommand.h"
#include "platform/assets/Texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Gives each test a folder of its own with two pictures, and runs the zandor program on the demo
// as a separate command.
class CameraRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id and test name together keep tests apart, whether they run in one process or
        // in several.
        dir_ = std::filesystem::temp_directory_path() /
               ("zq-camera-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "pictures");
        // Four bytes for each of 64 x 48 pixels make 12288, all of the same value, so the picture
        // is one flat grey with nothing to recognise.
        zq::Texture grey("street", 64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 120));
        grey.savePng(dir_ / "pictures" / "a.png");
        grey.savePng(dir_ / "pictures" / "b.png");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Paths are put in single quotes, so they may contain spaces but not a single quote. The
    // script file is overwritten on each call and closed before the command starts.
    CommandResult zandor(const std::string& camera, const std::string& script)
    {
        std::ofstream(dir_ / "s.zqs") << script;
        return runCommand(std::string("'") + ZQ_ZANDOR_EXE + "' run '" + ZQ_SOURCE_DIR + "/demo' --camera '" +
                          camera + "' --script '" + (dir_ / "s.zqs").string() + "'");
    }

    std::filesystem::path dir_;
};

TEST_F(CameraRun, ShowIsRefusedAndLookTellsWhatTheRecogniserSees)
{
    auto look = zandor((dir_ / "pictures").string(), "look\n");
    EXPECT_EQ(look.status, 0) << look.output;
    // The message names the folder by its last part, not its full path, and the 2 counts a.png and
    // b.png from SetUp.
    EXPECT_NE(look.output.find("Camera: running, torch off, watching pictures in pictures (2)"),
              std::string::npos)
        << look.output;
    EXPECT_NE(look.output.find("Recogniser sees: no image target is being looked for"), std::string::npos);

    // Each command gets a run of its own, since a refused one ends the run with status 2.
    for (const char* line : {"show sign_01", "hide sign_01", "status sign_01 3"}) {
        auto r = zandor((dir_ / "pictures").string(), std::string(line) + "\n");
        EXPECT_EQ(r.status, 2) << line;
        // Compares the first four letters, "show", "hide" and "stat", to see that the output names
        // the command.
        EXPECT_NE(r.output.find(std::string(line).substr(0, 4)), std::string::npos);
        EXPECT_NE(r.output.find("is refused: the camera watches pictures in pictures (2) (--camera)"),
                  std::string::npos)
            << r.output;
    }
}

// Four kinds of bad source, each with its own message: a missing path, a folder without pictures,
// a file that is no video, and a missing device.
TEST_F(CameraRun, ASourceThatIsNotThereIsAnErrorNamingIt)
{
    struct Case
    {
        std::string camera, message;
    };
    // The file has to exist, or this case would end in the message for a missing path instead.
    std::ofstream(dir_ / "notes.txt") << "not a video";
    std::filesystem::create_directories(dir_ / "empty");
    // The last case counts on the machine having no video device with so high a number.
    for (const Case& c : {Case{(dir_ / "nothing").string(), "no such folder, video file or video device"},
                          Case{(dir_ / "empty").string(), "holds no PNG or JPEG picture"},
                          Case{(dir_ / "notes.txt").string(), "cannot be read as a video"},
                          Case{"/dev/video97", "there is no video device /dev/video97"}}) {
        auto r = zandor(c.camera, "wait 1\n");
        // A refused script command also gives status 2, so the message checked next is what tells
        // the causes apart.
        EXPECT_EQ(r.status, 2) << c.camera;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

} // namespace
