// The tests' main: the modules are linked in (see platform/host/Modules.h), so that the app's
// commands find them without looking for files.

#include "app/EditServer.h"
#include "app/WindowPlay.h"
#include "platform/backends/curl/CurlModule.h"
#include "platform/backends/vision/VisionModule.h"
#include "platform/host/Modules.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zq::linkModule(zq::curlModule());
    zq::linkModule(zq::visionModule());
    zq::linkModule(zq::app::windowModule());
    zq::linkModule(zq::app::editModule());
    return RUN_ALL_TESTS();
}
