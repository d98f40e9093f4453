#include "platform/services/PreferencesStore.h"
#include "platform/core/BitCast.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <limits>
#include <poll.h>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using zq::PreferencesStore;

namespace {

class PreferencesStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("zq-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        file = dir / "quest.prefs";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A store on `file` whose reports are collected in `messages`.
    PreferencesStore open(const fs::path& at)
    {
        return PreferencesStore(at, [this](const std::string& m) { messages.push_back(m); });
    }
    PreferencesStore open() { return open(file); }

    static std::string read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::set<fs::path> setAsideFiles() const
    {
        std::set<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("quest.prefs.corrupt-"))
                found.insert(e.path());
        return found;
    }

    fs::path dir;
    fs::path file;
    std::vector<std::string> messages;
};

std::uint32_t bits(float f)
{
    return zq::bitCast<std::uint32_t>(f);
}

TEST_F(PreferencesStoreTest, EveryKindSurvivesReloadExactly)
{
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        ""s,
        "plain"s,
        "say \"hi\" and 'bye'"s,
        "back\\slash \\n not a break \\u0041"s,
        "line\nbreak\r\nand\ttab"s,
        "nul\0inside"s,
        "ümlaut, 中文, 🐉 dragon, e\u0301 combining"s,
        "\u2028separator\u2029"s,
        "{\"format\": 2, \"values\": []}"s,
        std::string(100000, 'x') + "\x7f"s,
    };
    const std::vector<std::int32_t> ints = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()};
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       -3.14159274f,
                                       16777217.0f,
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::max(),
                                       -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    {
        auto prefs = open();
        for (size_t i = 0; i < texts.size(); ++i) {
            prefs.setString("s" + std::to_string(i), texts[i]);
            prefs.setInt(texts[i], static_cast<std::int32_t>(i)); // the awkward texts as keys, too
        }
        for (size_t i = 0; i < ints.size(); ++i)
            prefs.setInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < floats.size(); ++i)
            prefs.setFloat("f" + std::to_string(i), floats[i]);
        prefs.save();
        EXPECT_FALSE(prefs.changed());
    }
    auto doc = nlohmann::json::parse(read(file));
    EXPECT_EQ(doc["format"], PreferencesStore::formatVersion);

    auto prefs = open();
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(prefs.getString("s" + std::to_string(i)), texts[i]) << i;
        EXPECT_EQ(prefs.getInt(texts[i], -1), static_cast<std::int32_t>(i)) << i;
    }
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(prefs.getInt("i" + std::to_string(i), 42), ints[i]) << i;
    for (size_t i = 0; i < floats.size(); ++i) {
        float got = prefs.getFloat("f" + std::to_string(i), 42.0f);
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(got)) << i;
        else
            EXPECT_EQ(bits(got), bits(floats[i])) << i << ": " << got << " vs " << floats[i];
    }
    EXPECT_FALSE(prefs.changed());
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(PreferencesStoreTest, KindsReplaceEachOtherAndOtherKindsReadAsDefault)
{
    auto prefs = open();
    EXPECT_EQ(prefs.getString("k", "dflt"), "dflt");
    EXPECT_EQ(prefs.getInt("k", 7), 7);
    EXPECT_FALSE(prefs.hasKey("k"));

    prefs.setInt("k", 5);
    EXPECT_EQ(prefs.getInt("k"), 5);
    EXPECT_EQ(prefs.getString("k", "dflt"), "dflt");
    EXPECT_EQ(prefs.getFloat("k", 1.5f), 1.5f); // no conversion from int

    prefs.setString("k", "5");
    EXPECT_EQ(prefs.getString("k"), "5");
    EXPECT_EQ(prefs.getInt("k", 7), 7); // no parsing of text

    prefs.setFloat("k", 2.5f);
    prefs.save();

    auto reloaded = open();
    EXPECT_EQ(reloaded.getFloat("k"), 2.5f);
    EXPECT_EQ(reloaded.getString("k", "dflt"), "dflt");
    EXPECT_EQ(reloaded.getInt("k", 7), 7);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreferencesStoreTest, DeletedKeysStayDeletedAfterReload)
{
    {
        auto prefs = open();
        prefs.setInt("a", 1);
        prefs.setString("b", "two");
        prefs.setFloat("c", 3.0f);
        prefs.save();
        prefs.deleteKey("b");
        EXPECT_FALSE(prefs.hasKey("b"));
        EXPECT_TRUE(prefs.changed());
        prefs.save();
    }
    {
        auto prefs = open();
        EXPECT_TRUE(prefs.hasKey("a"));
        EXPECT_FALSE(prefs.hasKey("b"));
        EXPECT_TRUE(prefs.hasKey("c"));
        prefs.deleteKey("missing");
        EXPECT_FALSE(prefs.changed());
        prefs.deleteAll();
        EXPECT_TRUE(prefs.changed());
        prefs.commitIfChanged();
    }
    auto prefs = open();
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_FALSE(prefs.hasKey("c"));
    EXPECT_EQ(prefs.getInt("a", -1), -1);
    prefs.deleteAll();
    EXPECT_FALSE(prefs.changed());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreferencesStoreTest, CommitsOnlyWhenSomethingChanged)
{
    auto prefs = open();
    EXPECT_FALSE(prefs.changed());
    prefs.commitIfChanged();
    EXPECT_FALSE(fs::exists(file)) << "nothing to commit, so no file";

    prefs.setString("s", "x");
    prefs.setInt("i", 1);
    prefs.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    prefs.setFloat("z", 0.0f);
    EXPECT_TRUE(prefs.changed());
    prefs.commitIfChanged();
    EXPECT_FALSE(prefs.changed());
    ASSERT_TRUE(fs::exists(file));

    // With the file gone, any commit would show by bringing it back.
    fs::remove(file);
    prefs.setString("s", "x");
    prefs.setInt("i", 1);
    prefs.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    prefs.deleteKey("never-set");
    EXPECT_FALSE(prefs.changed());
    prefs.commitIfChanged();
    EXPECT_FALSE(fs::exists(file));

    prefs.setFloat("z", -0.0f); // equal to 0 as a number, but a different value to keep
    EXPECT_TRUE(prefs.changed());
    prefs.commitIfChanged();
    EXPECT_TRUE(fs::exists(file));

    fs::remove(file);
    prefs.save(); // save commits even without a change
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(std::signbit(open().getFloat("z", 1.0f)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreferencesStoreTest, UnreadableFileIsSetAsideReportedAndReplacedByEmptyStore)
{
    struct Case
    {
        const char* name;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"cut short", R"({"format": 1, "values": {"a": {"type": "int", "val)"},
        {"empty file", ""},
        {"not an object", R"([1, 2, 3])"},
        {"no format", R"({"values": {}})"},
        {"newer format", R"({"format": 2, "values": {}})"},
        {"values not an object", R"({"format": 1, "values": [1]})"},
        {"entry not an object", R"({"format": 1, "values": {"a": 5}})"},
        {"entry without value", R"({"format": 1, "values": {"a": {"type": "int"}}})"},
        {"unknown type", R"({"format": 1, "values": {"a": {"type": "bool", "value": true}}})"},
        {"text as int", R"({"format": 1, "values": {"a": {"type": "int", "value": "5"}}})"},
        {"fraction as int", R"({"format": 1, "values": {"a": {"type": "int", "value": 1.5}}})"},
        {"int too large", R"({"format": 1, "values": {"a": {"type": "int", "value": 2147483648}}})"},
        {"int too small", R"({"format": 1, "values": {"a": {"type": "int", "value": -2147483649}}})"},
        {"float too large", R"({"format": 1, "values": {"a": {"type": "float", "value": 1e39}}})"},
        {"bad float text", R"({"format": 1, "values": {"a": {"type": "float", "value": "nan"}}})"},
        {"int as string", R"({"format": 1, "values": {"a": {"type": "string", "value": 5}}})"},
        {"invalid UTF-8",
         "{\"format\": 1, \"values\": {\"a\": {\"type\": \"string\", \"value\": \"\xff\"}}}"},
    };
    // All on the same file, mostly within the same second: no set-aside copy may replace another.
    std::set<fs::path> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        write(file, c.content);

        auto prefs = open();
        EXPECT_FALSE(prefs.hasKey("a"));
        EXPECT_FALSE(prefs.changed());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("unreadable"), std::string::npos) << messages[0];
        EXPECT_FALSE(fs::exists(file));

        auto now = setAsideFiles();
        ASSERT_EQ(now.size(), seen.size() + 1);
        fs::path added;
        for (const auto& p : now)
            if (!seen.count(p))
                added = p;
        EXPECT_EQ(read(added), c.content);
        EXPECT_NE(messages[0].find(added.filename().string()), std::string::npos) << messages[0];
        seen = now;

        prefs.setInt("a", 1);
        prefs.save();
        EXPECT_EQ(open().getInt("a"), 1);
        EXPECT_EQ(messages.size(), 1u);
    }
}

TEST_F(PreferencesStoreTest, UnreadableEntriesAreLeftOutAndTheReadableOnesKept)
{
    const std::string content = R"({"format": 1, "values": {
        "Savedquest": {"type": "string", "value": "Step3"},
        "Curtotaltimer": {"type": "int", "value": 2147483648},
        "CompleteGoals": {"type": "string", "value": "0,2"},
        "volume": {"type": "bool", "value": true},
        "speed": {"type": "float", "value": 1.5},
        "broken": 7}})";
    write(file, content);

    auto prefs = open();
    EXPECT_EQ(prefs.getString("Savedquest"), "Step3");
    EXPECT_EQ(prefs.getString("CompleteGoals"), "0,2");
    EXPECT_EQ(prefs.getFloat("speed"), 1.5f);
    for (const char* gone : {"Curtotaltimer", "volume", "broken"})
        EXPECT_FALSE(prefs.hasKey(gone)) << gone;
    ASSERT_EQ(messages.size(), 1u);
    for (const char* part : {"Curtotaltimer", "volume", "broken", "kept the 3 readable entries"})
        EXPECT_NE(messages[0].find(part), std::string::npos) << part << " in " << messages[0];
    // The original, bad entries included, is kept whole beside the file.
    const auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read(*aside.begin()), content);
    EXPECT_NE(messages[0].find(aside.begin()->filename().string()), std::string::npos) << messages[0];

    // What could be read is written back at the next commit, so it is not lost with the file.
    EXPECT_TRUE(prefs.changed());
    prefs.commitIfChanged();
    messages.clear();
    auto again = open();
    EXPECT_EQ(again.getString("Savedquest"), "Step3");
    EXPECT_EQ(again.kindOf("speed"), PreferencesStore::Kind::Float);
    EXPECT_EQ(again.kindOf("Curtotaltimer"), std::nullopt);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(PreferencesStoreTest, MissingFileIsAnEmptyStoreAndItsFolderIsCreated)
{
    const fs::path nested = dir / "data" / "quests" / "q1.prefs";
    auto prefs = open(nested);
    EXPECT_TRUE(fs::is_directory(nested.parent_path()));
    EXPECT_FALSE(prefs.hasKey("a"));
    prefs.setInt("a", 3);
    prefs.save();
    EXPECT_EQ(open(nested).getInt("a"), 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreferencesStoreTest, FailedCommitIsReportedAndRetriedLater)
{
    // A plain file where the folder should be: no folder can be made and no file written, even by root.
    const fs::path blocker = dir / "blocker";
    write(blocker, "in the way");
    const fs::path at = blocker / "quest.prefs";

    auto prefs = open(at);
    ASSERT_EQ(messages.size(), 1u) << "the folder cannot be created";
    prefs.setInt("score", 10);
    prefs.commitIfChanged();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("commit failed"), std::string::npos) << messages[1];
    EXPECT_TRUE(prefs.changed());
    prefs.commitIfChanged();
    EXPECT_EQ(messages.size(), 3u) << "every failure is reported";

    fs::remove(blocker);
    prefs.commitIfChanged();
    EXPECT_FALSE(prefs.changed());
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(open(at).getInt("score"), 10);
}

TEST_F(PreferencesStoreTest, InvalidUtf8IsReplacedAndReported)
{
    const std::string replaced = "a\uFFFDb";
    const std::string replacedKey = "key\uFFFD";
    auto prefs = open();
    prefs.setString("text", "a\377b");
    prefs.setInt("key\303", 4); // a lead byte without its continuation
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(prefs.getString("text"), replaced);
    EXPECT_EQ(prefs.getInt(replacedKey), 4);
    prefs.save();
    EXPECT_FALSE(prefs.changed());
    EXPECT_EQ(messages.size(), 2u);

    auto reloaded = open();
    EXPECT_EQ(reloaded.getString("text"), replaced);
    EXPECT_EQ(reloaded.getInt(replacedKey), 4);
    EXPECT_EQ(messages.size(), 2u);
}

// Runs the crash writer with its output on a pipe.
class Writer
{
public:
    Writer(const fs::path& file, size_t padding)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string exe = ZQ_PREFS_CRASH_WRITER;
        std::string path = file.string();
        std::string size = std::to_string(padding);
        char* argv[] = {exe.data(), path.data(), size.data(), nullptr};
        int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_ = fds[0];
        if (rc != 0) {
            ::close(out_);
            throw std::runtime_error("cannot start " + exe + ": " + std::strerror(rc));
        }
    }
    ~Writer()
    {
        kill();
        ::close(out_);
    }

    // Reads output until it has `count` lines; false on end of output or timeout.
    bool waitForLines(size_t count, std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (lines_.size() < count) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 || !readSome())
                return false;
        }
        return true;
    }

    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        killedBySignal_ = WIFSIGNALED(status);
        while (readSome()) {
        }
    }

    bool killedBySignal() const { return killedBySignal_; }
    // Complete lines only: a line cut by the kill has no break at its end.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool readSome()
    {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(out_, buf, sizeof buf)) < 0 && errno == EINTR) {
        }
        if (n <= 0)
            return false;
        partial_.append(buf, static_cast<size_t>(n));
        for (size_t nl; (nl = partial_.find('\n')) != std::string::npos; partial_.erase(0, nl + 1))
            lines_.push_back(partial_.substr(0, nl));
        return true;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool killedBySignal_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
};

TEST_F(PreferencesStoreTest, KilledWriterNeverLeavesATornFile)
{
    // 60 kills by default; ZQ_PREFS_KILLS=1000 (or any count) for a long run.
    const char* kills = std::getenv("ZQ_PREFS_KILLS");
    const int rounds = kills && std::atoi(kills) > 0 ? std::atoi(kills) : 60;
    constexpr size_t padding = 32 * 1024;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 20000);

    int committed = 0;          // the last counter known to be in the file
    int killsAfterRename = 0;   // the file held one commit more than the writer had reported
    int killsLeavingScraps = 0; // a partly written file beside the real one
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int reported = committed;
        {
            Writer writer(file, padding);
            // From the first commit on, so that the kill lands at a random point of the commit loop
            // however long one commit takes in this build.
            ASSERT_TRUE(writer.waitForLines(2, std::chrono::seconds(5))) << "no commit within 5 s";
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
            writer.kill();
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path() != file)
                    ++killsLeavingScraps;
            ASSERT_TRUE(writer.killedBySignal()) << "the writer stopped by itself";
            for (const auto& line : writer.lines())
                if (line != "ready")
                    reported = std::stoi(line);
        }
        messages.clear();
        auto prefs = open();
        ASSERT_TRUE(messages.empty()) << messages.front();
        const int counter = prefs.getInt("counter");
        ASSERT_TRUE(counter == reported || counter == reported + 1)
            << "file holds " << counter << ", writer reported " << reported;
        if (counter > 0) {
            const std::string text = prefs.getString("padding");
            EXPECT_EQ(text.size(), padding);
            EXPECT_TRUE(text.starts_with(std::to_string(counter) + ":")) << "padding of another commit";
        }
        if (counter == reported + 1)
            ++killsAfterRename;
        committed = counter;
    }
    EXPECT_TRUE(setAsideFiles().empty());
    std::cout << "[ crash    ] " << rounds << " kills, " << committed << " commits, " << killsAfterRename
              << " kills between rename and report, " << killsLeavingScraps
              << " kills leaving a partial write\n";
}

TEST_F(PreferencesStoreTest, AnExclusiveStoreRefusesASecondOneUntilItIsGone)
{
    {
        PreferencesStore first(file, {}, PreferencesStore::Lock::Exclusive);
        first.setInt("a", 1);
        first.save();
        try {
            PreferencesStore second(file, {}, PreferencesStore::Lock::Exclusive);
            FAIL() << "a second exclusive store opened";
        } catch (const PreferencesStore::AlreadyOpen& e) {
            EXPECT_NE(std::string(e.what()).find("already open"), std::string::npos) << e.what();
        }
        EXPECT_EQ(first.getInt("a"), 1);
    }
    PreferencesStore again(file, {}, PreferencesStore::Lock::Exclusive);
    EXPECT_EQ(again.getInt("a"), 1);
}

TEST_F(PreferencesStoreTest, TwoProcessesCommittingToOneFileNeverTakeEachOthersTemporaryFile)
{
    // Without a lock, as two copies of an older game would run: each commit must still succeed.
    Writer writer(file, 32 * 1024);
    ASSERT_TRUE(writer.waitForLines(2, std::chrono::seconds(5))) << "the writer made no commit within 5 s";
    auto prefs = open();
    messages.clear();
    for (int i = 0; i < 100; ++i) {
        prefs.setInt("mine", i);
        prefs.save();
        ASSERT_TRUE(messages.empty()) << "commit " << i << ": " << messages.front();
    }
    writer.kill();
    EXPECT_TRUE(writer.killedBySignal()) << "the writer stopped by itself: one of its commits failed";
}

} // namespace
