// Two headless runs of the zandor executable on one data folder: the first plays the introduction
// and the question and is closed on the way; the second is offered the resume and plays on from
// the saved step to the closing screens.

#include "helpers/RunCommand.h"
#include "platform/services/PreferencesStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct Played
{
    int status;
    std::string output; // stdout and stderr together
};

class ResumeRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("zq-resume-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir_); }

    Played play(const std::string& script)
    {
        const std::string quest = std::string(ZQ_SOURCE_DIR) + "/tests/data/resume_quest";
        const std::string cmd = std::string("'") + ZQ_ZANDOR_EXE + "' run '" + quest + "' --script '" +
                                quest + "/" + script + "' --data-dir '" + dataDir_.string() + "'";
        const CommandResult c = runCommand(cmd);
        return {c.status, c.output};
    }

    std::filesystem::path dataDir_;
};

TEST_F(ResumeRun, TheSecondRunResumesWhereTheFirstStoppedAndFinishes)
{
    const Played first = play("first-run.zqs");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("msg   Start artefact A1_Well(Clone)"), std::string::npos) << first.output;

    {
        // What the first run left on the device, read as the game reads it.
        zq::PreferencesStore saved(dataDir_ / "resume-quest.prefs");
        EXPECT_EQ(saved.getString("Savedquest"), "A1_Well");
        EXPECT_EQ(saved.getString("CompleteGoals", "absent"), "");
        EXPECT_GT(saved.getInt("Curtotaltimer"), 0);
    }

    const Played second = play("second-run.zqs");
    ASSERT_EQ(second.status, 0) << second.output;
    const auto resumed = second.output.find("msg   Start artefact A1_Well(Clone)");
    const auto finished = second.output.find("msg   Artefact find A2_Tower(Clone)");
    ASSERT_NE(resumed, std::string::npos) << second.output;
    EXPECT_NE(finished, std::string::npos) << second.output;
    EXPECT_LT(resumed, finished);
    EXPECT_EQ(second.output.find("resume failed"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("log   error"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("msg   Start artefact A1_Well(Clone)", resumed + 1), std::string::npos)
        << "the resumed step is made once";
}

TEST_F(ResumeRun, WithoutTheFirstRunThereIsNothingToResume)
{
    const Played second = play("second-run.zqs");
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("second-run.zqs:4: /MainCanvas/StartLoadPanel is hidden, expected active"),
              std::string::npos)
        << second.output;
}

} // namespace
