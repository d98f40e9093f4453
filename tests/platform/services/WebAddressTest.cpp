// Web addresses read by libcurl's parser, and the rule for where a secret may be sent, against
// addresses written to mislead a reader that splits them by hand.

#include "platform/services/WebAddress.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(WebAddress, SecretsGoOverHttpsOrToThisMachineAndNeverWithUserInfo)
{
    struct Case
    {
        const char* url;
        bool allowed;
        const char* why; // part of the reason when refused
    };
    const Case cases[] = {
        {"https://maps.test/maps/api/staticmap?key=k", true, ""},
        {"http://127.0.0.1:8080/wp-json/wp/v2/media", true, ""},
        {"http://127.5.6.7/", true, ""},
        {"http://localhost/", true, ""},
        {"HTTP://LocalHost:9/", true, ""},
        {"http://[::1]:8080/", true, ""},
        {"http://[0:0:0:0:0:0:0:1]/", true, ""},
        {"http://127.1/", true, ""},          // libcurl reads it as 127.0.0.1, and connects there
        {"http://%6cocalhost/", true, ""},    // decoded to localhost by the parser that connects
        {"http://localhost:1@10.255.255.1:9/", false, "user info"},
        {"http://[::1]@10.255.255.1:9/", false, "user info"},
        {"http://@127.0.0.1/", false, "user info"},
        {"https://user:pass@maps.test/", false, "user info"},
        {"http://127.0.0.1\\@10.255.255.1/", false, "user info"},
        {"http://127.0.0.1.evil.test/", false, "not this machine"},
        {"http://localhost./", false, "not this machine"},
        {"http://[::ffff:10.255.255.1]/", false, "not this machine"},
        {"http://10.255.255.1/", false, "not this machine"},
        {"http://128.0.0.1/", false, "not this machine"},
        {"ftp://maps.test/", false, "not http or https"},
        {"localhost/x", false, "does not read as a URL"},
        {"http://127.0.0.1:8080wp-json/wp/v2/media", false, "does not read as a URL"},
        {"http://a b/", false, "does not read as a URL"},
        {"", false, "does not read as a URL"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(maySendSecrets(c.url, why), c.allowed) << c.url << ": " << why;
        if (!c.allowed) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.url << ": " << why;
        }
    }
}

TEST(WebAddress, PartsAsTheParserReadsThem)
{
    std::string why;
    auto a = WebAddress::parse("HTTPS://Maps.Test:8443/a%20b/?x=1#top", why);
    ASSERT_TRUE(a) << why;
    EXPECT_EQ(a->scheme, "https");
    EXPECT_EQ(a->host, "maps.test");
    EXPECT_EQ(a->port, "8443");
    EXPECT_EQ(a->path, "/a%20b/");
    EXPECT_EQ(a->query, "x=1");
    EXPECT_EQ(a->fragment, "top");
    EXPECT_FALSE(a->userInfo);
    EXPECT_FALSE(WebAddress::parse(std::string_view("http://a\0b/", 11), why));
}

TEST(WebAddress, PercentEncodingKeepsOnlyUnreservedAndTheCharactersAskedFor)
{
    EXPECT_EQ(percentEncode("a b&c#d+e%f|g,h:i/~._-"), "a%20b%26c%23d%2Be%25f%7Cg%2Ch%3Ai%2F~._-");
    EXPECT_EQ(percentEncode("a,b:c|d", ",:"), "a,b:c%7Cd");
    EXPECT_EQ(percentEncode("\n\x7f\xd0\x9c"), "%0A%7F%D0%9C");
    EXPECT_EQ(percentEncode(std::string_view("a\0b", 3)), "a%00b");
}

} // namespace
} // namespace zq
