#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zq {

// An absolute http or https address as libcurl's URL parser reads it: what the HTTP backend will
// connect to is decided by the same parser, so a rule about the host holds for the request too.
struct WebAddress
{
    std::string scheme; // lower case
    std::string host;   // lower case; IPv4 in dotted form, IPv6 in brackets ("[::1]")
    std::string port;   // empty: the scheme's
    std::string path;   // "/" at least
    std::string query;  // without "?"
    std::string fragment;
    bool userInfo = false; // a user (even an empty one) or password before the host

    // Nothing, and why, when the text is not an absolute http or https address.
    static std::optional<WebAddress> parse(std::string_view url, std::string& whyNot);
    // The host is this machine: localhost, 127.0.0.0/8 or ::1.
    bool loopback() const;
};

// Whether a request that carries a secret (a key in its query, credentials) may go to url: https
// to any host, plain http only to this machine, and never an address with user info in it, which
// would name one host to a reader and another to the parser. Says why not otherwise.
bool maySendSecrets(std::string_view url, std::string& whyNot);

// Percent-encoding (by libcurl) of a query value or path piece: everything but unreserved
// characters (A-Z a-z 0-9 - . _ ~) and the ASCII punctuation in keep becomes %XX.
std::string percentEncode(std::string_view text, std::string_view keep = {});

} // namespace zq
