// A quest whose site has a certificate of its own: --ca-file, or the quest's "caFile" setting,
// makes an online run trust it; without either the same request fails verification.

#include "app/QuestRunner.h"
#include "platform/scene/Engine.h"
#include "platform/services/HttpClient.h"
#include "tests/helpers/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace zq::app {
namespace {

// Sends the same request to a local server in three runs that differ only in where the certificate
// is named, then opens the quest once more with a path that must be refused.
TEST(CaFile, TheCommandLineOrTheQuestSettingVerifiesTheSitesCertificate)
{
    test::LocalHttpServer server(true);
    // The process id keeps test processes running at the same time apart; the removal clears what
    // an earlier process with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("zq-ca-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Works on a copy of the sample, because its quest.json is rewritten for each case.
    std::filesystem::copy(std::filesystem::path(ZQ_SOURCE_DIR) / "samples/hello", dir / "hello",
                          std::filesystem::copy_options::recursive);
    // Lies inside the quest folder so that the relative setting "site-ca.pem" can name it.
    std::filesystem::copy_file(server.caFile(), dir / "hello" / "site-ca.pem");
    // settings must be a complete JSON object, since only the manifest's own closing brace follows
    // it. The temporary stream closes at the end of the statement, so the file is complete before
    // a run reads it.
    auto writeManifest = [&](const std::string& settings) {
        std::ofstream(dir / "hello" / "quest.json")
            << R"({"name": "Hello", "id": "hello", "scenes": ["scenes/Main.json"], "screenWidth": 1080,
                  "screenHeight": 1920, "settings": )"
            << settings << "}";
    };
    struct Case
    {
        const char* what;
        const char* settings;
        bool commandLine;
        bool verified;
    };
    // The first case shows that the certificate is not trusted by default, which gives the other
    // two their meaning.
    for (const Case& c : {Case{"neither", "{}", false, false}, Case{"--ca-file", "{}", true, true},
                          Case{"the quest setting", R"({"caFile": "site-ca.pem"})", false, true}}) {
        SCOPED_TRACE(c.what);
        writeManifest(c.settings);
        RunOptions o;
        o.questDir = dir / "hello";
        o.online = true;
        if (c.commandLine)
            o.caFile = server.caFile();
        std::ostringstream out, err;
        QuestRunner r(o, out, err);
        // Expected to be 0 even with no certificate named: that shows up in the request, not when
        // the quest opens. The test stops on a failure because the engine is used next.
        ASSERT_EQ(r.run(), 0) << out.str() << err.str();
        HttpClient& client = HttpClient::of(r.engine());
        HttpRequestHandle h = client.get(server.base() + "/maps/api/staticmap");
        const auto start = std::chrono::steady_clock::now();
        // The loop polls the client itself and gives up after ten seconds of steady clock time, so
        // a request that gets no answer fails the test instead of hanging it.
        while (!h.done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(h.done());
        EXPECT_EQ(h.response().ok(), c.verified) << h.response().error;
        // Looks for the word in the error so that another failure, such as a refused connection,
        // does not pass for a rejected certificate.
        if (!c.verified) {
            EXPECT_NE(h.response().error.find("certificate"), std::string::npos) << h.response().error;
        }
    }

    // A setting that leaves the quest folder is refused when the quest opens.
    writeManifest(R"({"caFile": "../elsewhere.pem"})");
    RunOptions o;
    o.questDir = dir / "hello";
    o.online = true;
    std::ostringstream out, err;
    QuestRunner r(o, out, err);
    // Status 2 marks the refusal, where the runs above return 0. The message is sought in both
    // streams joined, so it does not matter which one carries it.
    EXPECT_EQ(r.run(), 2);
    EXPECT_NE((out.str() + err.str()).find("settings.caFile: '../elsewhere.pem' is not a file inside the quest folder"),
              std::string::npos)
        << out.str() << err.str();
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zq::app
