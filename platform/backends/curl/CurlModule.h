#pragma once

#include "platform/services/HttpClient.h"

#include <memory>

namespace zq {

// The module zandor-curl.so: web requests through libcurl (see Modules.h).
struct CurlModule
{
    static constexpr const char* kName = "curl";
    static constexpr int kAbi = 1;
    int abi;
    std::unique_ptr<HttpBackend> (*makeHttp)();
};

// The module's struct, for a program that links the backend statically.
const CurlModule& curlModule();

} // namespace zq
