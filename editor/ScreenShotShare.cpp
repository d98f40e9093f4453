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
    t.doc("The share button's component: grabs the finished frame, writes it as a PNG into the app's "
          "temporary cache folder and hands the file, with a subject and a message, to the share sheet.");
    t.field("Subject", &ScreenShotShare::Subject)
        .doc("Subject line offered to the receiving app.")
        .field("ShareMessage", &ScreenShotShare::ShareMessage)
        .doc("Message text offered to the receiving app.")
        .field("ScreenshotName", &ScreenShotShare::ScreenshotName)
        .doc("File name of the screenshot inside the temporary cache folder.")
        .method("Share", &ScreenShotShare::Share)
        .routine("TakeSSAndShare", &ScreenShotShare::TakeSSAndShare);
}
