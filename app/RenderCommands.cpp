/*
 * Adds the script commands that work on the drawn picture, and the PNG writer that the runner
 * shares for its own shots. Both commands first make sure a renderer is attached, so a run without
 * one fails with the script line instead of in the drawing code. Bad arguments raise a script
 * error, while a pixel of the wrong colour raises a failed expectation, and the runner gives these
 * different exit statuses.
 */
#include "app/RenderCommands.h"

#include "app/ScriptCommands.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/PngWriter.h"

#include <cstdlib>

namespace zq::app {

namespace {

// The index counts from the start of the line, command words included. Only the upper bound is
// tested here; reading the number is left to countArg.
int byteArg(const ScriptLine& l, size_t index, const char* what)
{
    int v = countArg(l, index);
    if (v > 255)
        throw scriptError(l, std::string(what) + " " + l.words[index] + " is not a value of 0..255");
    return v;
}

FrameRenderer& rendererOf(RunnerContext& cx, const ScriptLine& l)
{
    FrameRenderer* r = FrameRenderer::find(cx.engine());
    if (!r)
        throw scriptError(l, "this run draws no pictures (no renderer is attached)");
    return *r;
}

} // namespace

void writeShot(Engine& engine, const std::filesystem::path& file)
{
    writePng(captureScreen(engine, CaptureFormat::Rgb), file);
}

void addRenderCommands(ScriptCommands& c)
{
    c.add("shot", {"shot FILE", "writes the screen as it is now to a PNG file",
                   [](RunnerContext& cx, const ScriptLine& l) {
                       requireArgs(l, 1, 1, "shot FILE");
                       // Called only for its check; the returned renderer is not needed.
                       rendererOf(cx, l);
                       try {
                           writeShot(cx.engine(), l.words[1]);
                       } catch (const ContentError& e) {
                           // Rethrown as a script error so that the message is tied to the line
                           // that asked for the shot.
                           throw scriptError(l, e.what());
                       }
                       if (cx.verbose())
                           cx.print("shot", l.words[1]);
                   }});
    c.add("expect pixel",
          {"expect pixel X Y R G B [TOL]",
           "the screen's pixel at X, Y (from the top left, as in a shot) has that colour, each channel "
           "within TOL (default 0)",
           [](RunnerContext& cx, const ScriptLine& l) {
               const char* usage = "expect pixel X Y R G B [TOL]";
               requireArgs(l, 5, 6, usage);
               // The command has two words, so X is words[2], red is words[4] and the optional
               // tolerance is words[7].
               const size_t a = l.commandWords;
               const int x = countArg(l, a), y = countArg(l, a + 1);
               const int want[3] = {byteArg(l, a + 2, "red"), byteArg(l, a + 3, "green"), byteArg(l, a + 4, "blue")};
               const int tol = l.words.size() > a + 5 ? byteArg(l, a + 5, "tolerance") : 0;
               const Framebuffer& fb = rendererOf(cx, l).currentFrame();
               // Must come before the pointer arithmetic below, which does no bounds check of its
               // own.
               if (x >= fb.width() || y >= fb.height())
                   throw scriptError(l, "pixel " + std::to_string(x) + ", " + std::to_string(y) +
                                            " is outside the screen of " + std::to_string(fb.width()) + "x" +
                                            std::to_string(fb.height()));
               // Pixels are 4 bytes wide, so x = 10 starts 40 bytes into the row. Only the first
               // three bytes are compared.
               const std::uint8_t* p = fb.row(y) + x * 4;
               bool ok = true;
               // The tolerance holds for each channel alone: a wanted 100 with tolerance 5 accepts
               // 95 to 105, and one channel outside its range fails the pixel.
               for (int i = 0; i < 3; ++i)
                   ok = ok && std::abs(int(p[i]) - want[i]) <= tol;
               if (!ok)
                   throw expectationFailed(l, "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is " +
                                                  std::to_string(p[0]) + " " + std::to_string(p[1]) + " " +
                                                  std::to_string(p[2]) + ", not " + std::to_string(want[0]) + " " +
                                                  std::to_string(want[1]) + " " + std::to_string(want[2]) +
                                                  " (tolerance " + std::to_string(tol) + ")");
           }});
}

} // namespace zq::app
