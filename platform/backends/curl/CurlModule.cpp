/*
 * Puts the libcurl backend's factory and its ABI number in one constant struct, shared by
 * curlModule() and the module entry.
 */
#include "platform/backends/curl/CurlModule.h"

#include "platform/backends/curl/CurlHttpBackend.h"
#include "platform/host/Modules.h"

namespace zq {

namespace {

const CurlModule kCurl{
    CurlModule::kAbi,
    [] { return std::unique_ptr<HttpBackend>(std::make_unique<CurlHttpBackend>()); },
};

} // namespace

const CurlModule& curlModule()
{
    return kCurl;
}

} // namespace zq

ZQ_MODULE_ENTRY(curl, zq::kCurl)
