#include "editor/ScreenShotShare.h"

#include "platform/scene/BackgroundTask.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scene/Registry.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/PngWriter.h"
#include "platform/services/AppFolders.h"
#include "platform/services/ShareSheet.h"

#include <stdexcept>

using namespace zq;

void ScreenShotShare::Share() { startRoutine("TakeSSAndShare"); }

Routine ScreenShotShare::TakeSSAndShare()
{
    co_await endOfFrame();
    // The whole screen as drawn this frame, interface included, without alpha.
    auto shot = std::make_shared<const Texture>(captureScreen(engine(), CaptureFormat::Rgb));
    // The name comes from the scene: it may name a file in the cache folder, nothing else.
    if (!QuestFolder::isPlainName(ScreenshotName))
        throw std::invalid_argument("ScreenshotName '" + ScreenshotName +
                                    "' is not a plain file name: the screenshot stays in the cache folder");
    const std::filesystem::path path = AppFolders::temporaryCacheFolder(engine()) / ScreenshotName;
    // Encoding a screen takes longer than a frame: it runs beside the game, which draws on.
    // (The task is made before the co_await: g++ 12 mishandles a lambda made inside one.)
    auto encoding = inBackground(engine(), [shot] {
        PngOptions rgb;
        rgb.channels = PngOptions::Channels::Rgb;
        return encodePng(*shot, rgb);
    });
    const std::vector<std::uint8_t> png = co_await encoding;
    writePngBytes(png, path);
    ShareSheet::of(engine()).show(engine(), ShareRequest{{path}, Subject, ShareMessage});
}

void ScreenShotShare::describe(TypeInfo<ScreenShotShare>& t)
{
    t.field("Subject", &ScreenShotShare::Subject)
        .field("ShareMessage", &ScreenShotShare::ShareMessage)
        .field("ScreenshotName", &ScreenShotShare::ScreenshotName)
        .method("Share", &ScreenShotShare::Share)
        .routine("TakeSSAndShare", &ScreenShotShare::TakeSSAndShare);
}
