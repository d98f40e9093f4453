#include "platform/backends/curl/CurlHttpBackend.h"
#include "platform/core/FloatText.h"
#include "platform/services/HttpClient.h"
#include "platform/services/PictureFetch.h"
#include "platform/services/ScriptedHttpBackend.h"
#include "tests/helpers/LocalHttpServer.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace zq;
using zq::test::LocalHttpServer;

namespace {

using Clock = std::chrono::steady_clock;

// An engine with the libcurl client; frames run with a short real pause, as a window's would.
struct CurlWorld
{
    test::TestScene world;
    HttpClient& client = installCurlHttpClient(world.engine());
    test::HookRecorder& owner = world.recorder("Owner");

    // Steps frames until the request is done or the wall-clock limit passes; the seconds it took.
    double wait(const HttpRequestHandle& h, double limit = 20)
    {
        const auto start = Clock::now();
        while (!h.done() && std::chrono::duration<double>(Clock::now() - start).count() < limit) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

TEST(HttpClientTest, GetOverTlsGivesStatusHeadersAndEveryPictureFormat)
{
    LocalHttpServer server(true);
    CurlWorld w;
    w.client.setCaFile(server.caFile());
    struct Case
    {
        LocalHttpServer::Answer answer;
        const char* type;
    };
    for (const Case& c : {Case{LocalHttpServer::Answer::Png, "image/png"}, Case{LocalHttpServer::Answer::Jpeg, "image/jpeg"},
                          Case{LocalHttpServer::Answer::Gif, "image/gif"}}) {
        SCOPED_TRACE(c.type);
        server.setAnswer(c.answer);
        HttpRequestHandle h = w.client.get(server.base() + "/maps/api/staticmap?center=1,2&markers=a%7Cb");
        w.wait(h);
        ASSERT_TRUE(h.done());
        EXPECT_EQ(h.response().error, "");
        EXPECT_EQ(h.response().status, 200);
        EXPECT_EQ(h.response().header("content-TYPE"), c.type);
        FetchedPicture p = readFetchedPicture(h.response(), "map");
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_EQ(p.texture.width(), 8);
        // Red everywhere; the GIF's last row is its transparent colour.
        Texture::Pixel px = p.texture.pixel(3, 3);
        EXPECT_GT(px.r, 240);
        EXPECT_LT(px.g, 15);
        EXPECT_EQ(px.a, 255);
        if (c.answer == LocalHttpServer::Answer::Gif) {
            EXPECT_EQ(p.texture.pixel(3, 7).a, 0);
        }
    }
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[0].target, "/maps/api/staticmap?center=1,2&markers=a%7Cb");
}

TEST(HttpClientTest, AServerWithoutATrustedCertificateIsRefused)
{
    LocalHttpServer server(true);
    CurlWorld w;
    HttpRequestHandle h = w.client.get(server.base() + "/x");
    w.wait(h);
    ASSERT_TRUE(h.done());
    EXPECT_TRUE(h.response().failed());
    EXPECT_EQ(h.response().status, 0);
    EXPECT_TRUE(server.requests().empty());
}

// Every fault ends the waiting routine within its time-out, with an error in the log, and the
// frames go on.
TEST(HttpClientTest, FaultsEndWithinTheTimeOutWithALoggedError)
{
    LocalHttpServer server(false);
    server.stallSeconds = 10;
    server.hugeBytes = 8u << 20;
    struct Case
    {
        const char* what;
        LocalHttpServer::Answer answer;
        bool refused;
        const char* error; // substring of the picture's error
    };
    const Case cases[] = {
        {"refused port", LocalHttpServer::Answer::Png, true, "onnect"},
        {"500", LocalHttpServer::Answer::Error500, false, "HTTP 500: Internal error"},
        {"403", LocalHttpServer::Answer::Forbidden, false, "HTTP 403: The provided API key is invalid."},
        {"stall", LocalHttpServer::Answer::Stall, false, "imeout"},
        {"drip", LocalHttpServer::Answer::Drip, false, "imeout"},
        {"huge body", LocalHttpServer::Answer::Huge, false, "larger than 1048576 bytes"},
        {"truncated picture", LocalHttpServer::Answer::Truncated, false, "PNG:"},
        {"corrupt picture", LocalHttpServer::Answer::Corrupt, false, "PNG:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurlWorld w;
        server.setAnswer(c.answer);
        HttpRequest rq;
        rq.url = c.refused ? "http://127.0.0.1:" + std::to_string(LocalHttpServer::refusedPort()) + "/x"
                           : server.base() + "/x";
        rq.totalTimeout = 1.5;
        rq.maxBodyBytes = 1u << 20;
        HttpRequestHandle h = w.client.send(rq);
        bool resumed = false;
        std::string error;
        w.owner.startRoutine([](HttpRequestHandle h, bool& resumed, std::string& error) -> Routine {
            const HttpResponse& r = co_await h;
            error = readFetchedPicture(r, "map").error;
            resumed = true;
        }(h, resumed, error));
        const long before = w.world.engine().frameCount();
        const double took = w.wait(h);
        w.world.step(2);
        EXPECT_LT(took, 4.0);
        EXPECT_TRUE(resumed);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_GT(w.world.engine().frameCount(), before + 1);
        if (h.response().failed()) {
            EXPECT_FALSE(w.world.errorLines().empty());
        }
    }
}

TEST(HttpClientTest, PostSendsBodyAndHeadersAndNeverFollowsARedirect)
{
    LocalHttpServer server(false);
    server.setAnswer(LocalHttpServer::Answer::Redirect);
    CurlWorld w;

    HttpRequestHandle get = w.client.get(server.base() + "/here");
    w.wait(get);
    EXPECT_EQ(get.response().status, 200);

    HttpRequest post;
    post.url = server.base() + "/upload";
    post.headers.emplace_back("Authorization", basicAuthorization("user", "pass word"));
    post.headers.emplace_back("X-Extra", "1");
    MultipartForm form;
    form.field("title", "a \"quoted\" title").file("file", "shot.png", "image/png", std::string("\x89PNG\0\1", 6));
    form.applyTo(post);
    HttpRequestHandle h = w.client.send(post);
    w.wait(h);
    EXPECT_EQ(h.response().status, 302);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u); // /here, /moved, /upload: the POST did not go on to /moved
    const auto& s = seen[2];
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.target, "/upload");
    auto header = [&](const std::string& k) {
        for (const auto& [n, v] : s.headers)
            if (n == k)
                return v;
        return std::string();
    };
    EXPECT_EQ(header("Authorization"), "Basic dXNlcjpwYXNzIHdvcmQ=");
    EXPECT_EQ(header("X-Extra"), "1");
    EXPECT_EQ(header("Content-Type"), form.contentType());
    ASSERT_EQ(s.parts.size(), 2u);
    EXPECT_EQ(s.parts[0].name, "file");
    EXPECT_EQ(s.parts[0].fileName, "shot.png");
    EXPECT_EQ(s.parts[0].contentType, "image/png");
    EXPECT_EQ(s.parts[0].content, std::string("\x89PNG\0\1", 6));
    EXPECT_EQ(s.parts[1].name, "title");
    EXPECT_EQ(s.parts[1].content, "a \"quoted\" title");
}

TEST(HttpClientTest, SecretsNeverReachTheLog)
{
    test::TestScene world;
    auto backend = std::make_unique<ScriptedHttpBackend>();
    HttpClient& client = HttpClient::install(world.engine(), std::move(backend));
    HttpRequest rq;
    rq.url = "https://maps.example/maps/api/staticmap?center=1,2&key=AIza%2Bsecret&x=1";
    rq.secrets = {"hunter 2"};
    rq.headers.emplace_back("Authorization", "Basic hunter 2");
    client.send(rq);
    world.step(2);
    std::string all;
    for (const std::string& l : world.logLines())
        all += l + "\n";
    EXPECT_NE(all.find("http: GET https://maps.example/maps/api/staticmap?center=1,2&key=REDACTED&x=1"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("network unreachable"), std::string::npos) << all;
    EXPECT_EQ(all.find("AIza"), std::string::npos);
    EXPECT_EQ(all.find("hunter"), std::string::npos);

    struct Case
    {
        const char* url;
        std::vector<std::string> secrets;
        const char* logged;
    };
    const Case cases[] = {
        {"http://h/p", {}, "http://h/p"},
        {"http://h/p?API_KEY=1&token=2&k=3#f", {}, "http://h/p?API_KEY=REDACTED&token=REDACTED&k=3#f"},
        {"http://h/p?q=my secret", {"my secret"}, "http://h/p?q=REDACTED"},
        {"http://h/p?q=my%20secret", {"my secret"}, "http://h/p?q=REDACTED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::redactedUrl(c.url, c.secrets), c.logged) << c.url;
}

TEST(HttpClientTest, EveryWireFormOfASecretIsRedactedAndAShortOneOnlyAsAWord)
{
    struct Case
    {
        std::vector<std::string> secrets;
        const char* text;
        const char* logged;
    };
    const Case cases[] = {
        // As it is, percent-encoded in either letter case, form-encoded.
        {{"AIza+b%c d"}, "raw AIza+b%c d.", "raw REDACTED."},
        {{"AIza+b%c d"}, "key=AIza%2Bb%25c%20d&x", "key=REDACTED&x"},
        {{"AIza+b%c d"}, "key=AIza%2bb%25c%20d&x", "key=REDACTED&x"},
        {{"AIza+b%c d"}, "key=AIza%2Bb%25c+d&x", "key=REDACTED&x"},
        {{"AIza+b%c d"}, "key=AIza+b%c+d&x", "key=REDACTED&x"},
        // A long secret is redacted wherever it stands, glued to other letters too.
        {{"hunter22secret"}, "xhunter22secretx", "xREDACTEDx"},
        // A short one only as a word: the letters of the text stay.
        {{"p"}, "http: POST http://127.0.0.1/p?a=p", "http: POST http://127.0.0.1/REDACTED?a=REDACTED"},
        {{"p"}, "the password p is wrong", "the password REDACTED is wrong"},
        {{"ab1"}, "ab1ab1 ab1", "ab1ab1 REDACTED"},
        // One secret inside another: the longer goes first.
        {{"pass", "passphrase-long"}, "passphrase-long pass", "REDACTED REDACTED"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpClient::redacted(c.text, c.secrets), c.logged) << c.text;

    // A request's credentials count, and so does their Base64 (an echoed Authorization header).
    HttpRequest rq;
    rq.user = "ck_organiser";
    rq.password = "cs_secret";
    const std::string echoed = "username <strong>ck_organiser</strong>; Authorization: " +
                               basicAuthorization("ck_organiser", "cs_secret") + "\r\n";
    EXPECT_EQ(HttpClient::redacted(echoed, rq),
              "username <strong>REDACTED</strong>; Authorization: Basic REDACTED\r\n");
}

TEST(HttpClientTest, AnErrorExcerptIsRedactedBeforeItIsCut)
{
    const std::string key = "AIzaSyStraddlingTheCut0123456789";
    HttpResponse r{403, {}, std::string(190, '.') + " key " + key + " is invalid", ""};
    const std::string error = readFetchedPicture(r, "map", PictureLimits{{key}, 0, 0}).error;
    EXPECT_TRUE(error.starts_with("HTTP 403: ...")) << error;
    EXPECT_EQ(error.find("AIza"), std::string::npos) << error;
}

TEST(HttpClientTest, FormDecoding)
{
    EXPECT_EQ(formDecode("a+b%20c%7C%d0%9c"), "a b c|\xd0\x9c");
    EXPECT_EQ(formDecode("100%"), "100%");
    EXPECT_EQ(formDecode("%zz%4"), "%zz%4");
}

TEST(FloatTextTest, ShortestRoundTripWithAPoint)
{
    struct Case
    {
        float v;
        const char* text;
    };
    const Case cases[] = {
        {55.75f, "55.75"}, {37.61f, "37.61"}, {0.f, "0"},         {-0.f, "0"},          {-3.f, "-3"},
        {0.1f, "0.1"},     {1.f / 3, "0.33333334"}, {123456.f, "123456"}, {1e-5f, "1E-05"}, {1e20f, "1E+20"},
        {0.0001f, "0.0001"}, {16777216.f, "16777216"}, {-122.08406f, "-122.08406"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(floatText(c.v), c.text);
        EXPECT_EQ(std::stof(floatText(c.v)), c.v) << c.text;
    }
}

} // namespace
