/*
 * Checks drawn screens for layout faults such as overflowing or faint text, small or overlapping
 * touch targets and panels over labels. checkScreens plays a script through QuestRunner, whose
 * callbacks hand the engine to LayoutCheck::checkScreen at looks and before touches. That method
 * draws the screen twice, without and with its text, and judges the recorded objects in paint
 * order, where a later one lies on top. Boxes are in framebuffer pixels from the top left, and
 * sizes are scaled to a 1080-pixel width only when they are compared with a limit or printed.
 * LayoutCheck adds up the counts and the position lines across screens.
 */
#include "app/LayoutCheck.h"

#include "app/QuestRunner.h"
#include "app/RenderCommands.h"
#include "editor/EditorController.h"
#include "editor/editoriquestSelector.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/FrameSignature.h"
#include "platform/render/PngWriter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/touch/ScreenHit.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace zq::app {

namespace {

struct Box
{
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    // Intersecting boxes that do not touch gives reversed edges: 0..10 with 20..30 becomes 20..10,
    // a width of -10. Ask this before trusting width() or height().
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box intersect(const Box& o) const
    {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

Box boxOf(const DrawnObject& d) { return {d.left, d.top, d.right, d.bottom}; }
Box boxOf(const PixelBox& b) { return {float(b.x0), float(b.y0), float(b.x1), float(b.y1)}; }
Box textBox(const TextLayout& l) { return {l.left(), l.top(), l.right(), l.bottom()}; }

// An object counts as being under itself, which callers rely on to leave an object out of
// comparisons with itself. A null g gives false.
bool isUnder(const GameObject* g, const GameObject* ancestor)
{
    for (; g; g = g->parent())
        if (g == ancestor)
            return true;
    return false;
}

// What a finger can press here.
bool interactive(const GameObject& g)
{
    if (auto* b = g.getComponent<Button>(); b && b->pressable())
        return true;
    if (auto* f = g.getComponent<InputField>(); f && f->editable())
        return true;
    if (auto* s = g.getComponent<Slider>(); s && s->isActiveAndEnabled() && s->interactable())
        return true;
    if (auto* e = g.getComponent<EditorController>(); e && e->isActiveAndEnabled())
        return true;
    if (auto* e = g.getComponent<editoriquestSelector>(); e && e->isActiveAndEnabled())
        return true;
    return false;
}

// Gives an empty string for any other kind of component, which checkScreen then treats as having
// no text.
std::string labelText(const Component* c)
{
    if (auto* t = dynamic_cast<const Text*>(c))
        return t->text();
    if (auto* r = dynamic_cast<const RichText*>(c))
        return r->plainText();
    return {};
}

// WCAG 2.1 relative luminance of an sRGB colour (0..1 channels).
float luminance(float r, float g, float b)
{
    auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(r) + 0.7152f * lin(g) + 0.0722f * lin(b);
}

// The order of the two luminances does not matter. The result runs from 1 for equal ones to 21 for
// black and white, (1 + 0.05) / (0 + 0.05).
float contrast(float la, float lb)
{
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The mean opacity of a picture (a sprite's part of its texture), sampled on a grid.
float meanAlpha(const Image& img)
{
    // With no picture to sample, the image counts as fully solid, so its colour's alpha alone
    // decides its opacity.
    const auto& s = img.sprite();
    if (!s || !s->texture() || s->texture()->empty())
        return 1;
    const Texture& t = *s->texture();
    const auto& px = t.pixels();
    const PixelRect r = s->rect();
    double sum = 0;
    int n = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 24; ++i) {
            // Takes the middle of each of 24 steps: a part 48 pixels wide is read at offsets 1, 3,
            // 5 and so on to 47. The clamp keeps a part that reaches past the texture from reading
            // outside its pixels.
            const int x = std::clamp(r.x + (2 * i + 1) * r.width / 48, 0, t.width() - 1);
            const int y = std::clamp(r.y + (2 * j + 1) * r.height / 48, 0, t.height() - 1);
            sum += px[(size_t(y) * size_t(t.width()) + size_t(x)) * 4 + 3] / 255.0;
            ++n;
        }
    return n ? float(sum / n) : 1.0f;
}

// A line break is written as \n so that a problem stays on one line of the report.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// Keeps three significant digits, so 4.4732 reads 4.47 and 31.96 reads 32.
std::string number(float v)
{
    std::ostringstream o;
    o.precision(3);
    o << v;
    return o.str();
}

} // namespace

// Returns the problems of the screen as it stands and adds to the running totals. Without a
// renderer the result is empty and the screen is not counted, so an empty list alone does not
// prove that a check took place.
std::vector<LayoutProblem> LayoutCheck::checkScreen(Engine& engine, const std::string& where)
{
    FrameRenderer* renderer = FrameRenderer::find(engine);
    if (!renderer)
        return {};
    ++screens_;
    // What lies behind the text, then the screen as it is (left in the framebuffer, so that what
    // the script does next sees the usual picture).
    renderer->drawObserved(nullptr, true);
    // This has to be a copy, since the second draw replaces the framebuffer's content and the
    // contrast check compares the two pictures.
    const Framebuffer behind = renderer->framebuffer();
    std::vector<DrawnObject> drawn;
    const CanvasPainter::DrawObserver observe = [&drawn](const DrawnObject& d) { drawn.push_back(d); };
    renderer->drawObserved(&observe, false);
    // Refers to the renderer's own framebuffer, so another draw before the crops are cut below
    // would change what they show.
    const Framebuffer& shown = renderer->framebuffer();
    const int W = shown.width(), H = shown.height();
    const Box screen{0, 0, float(W), float(H)};
    // Sizes as on a 1080-pixel-wide screen.
    const float k = W > 0 ? 1080.0f / float(W) : 1;

    std::vector<LayoutProblem> found;
    // Runs parallel to found: marks[n] is the place to frame for found[n]. Add to both through
    // report, or the pictures will show the wrong spots.
    std::vector<Box> marks;
    auto report = [&](const DrawnObject& d, std::string what, Box mark) {
        found.push_back({d.object->path(), std::move(what), {}});
        marks.push_back(mark);
    };

    // Only what shows on the screen counts: not what lies off it, nor what an opaque panel drawn
    // later (that a finger would hit first) covers whole.
    auto seenBox = [&](const DrawnObject& d) { return boxOf(d).intersect(boxOf(d.clip)).intersect(screen); };
    auto opaqueCover = [&](const DrawnObject& p) {
        const Image* img = p.object->getComponent<Image>();
        // The colour's alpha and the picture's mean opacity multiply: 0.95 x 0.96 = 0.91 covers,
        // 0.95 x 0.9 = 0.86 does not.
        return img && img->isActiveAndEnabled() && img->raycastTarget() && img->color().a * meanAlpha(*img) >= 0.9f;
    };
    // Whether something drawn after drawn[i] and before drawn[until] covers box, other than what
    // holds drawn[i] or drawn[until] or lies in drawn[i].
    auto coveredBetween = [&](size_t i, size_t until, const Box& box) {
        // One panel has to cover the whole box by itself, give or take a pixel at each edge; two
        // halves side by side do not add up. When until equals drawn.size() the search runs to the
        // top of the screen and there is no second object to leave out.
        for (size_t j = i + 1; j < until; ++j) {
            const DrawnObject& p = drawn[j];
            if (isUnder(p.object, drawn[i].object) || isUnder(drawn[i].object, p.object) ||
                (until < drawn.size() && isUnder(drawn[until].object, p.object)) || !opaqueCover(p))
                continue;
            const Box c = seenBox(p);
            if (c.x0 <= box.x0 + 1 && c.y0 <= box.y0 + 1 && c.x1 >= box.x1 - 1 && c.y1 >= box.y1 - 1)
                return true;
        }
        return false;
    };
    auto visible = [&](size_t i) {
        const Box b = seenBox(drawn[i]);
        return !b.empty() && !coveredBetween(i, drawn.size(), b);
    };

    for (size_t i = 0; i < drawn.size(); ++i) {
        const DrawnObject& d = drawn[i];
        if (!visible(i))
            continue;
        const Box rect = boxOf(d);
        const std::string text = d.label ? labelText(d.label) : std::string();
        // Blank or almost transparent labels are left out, since there is nothing to read in them.
        const bool hasText = d.label && !d.layout.lines.empty() && text.find_first_not_of(" \n") != std::string::npos &&
                             d.textColor.a > 0.05f;
        if (hasText) {
            const Box tb = textBox(d.layout);
            const std::string name = quoted(text.size() > 40 ? text.substr(0, 37) + "..." : text);
            // The two tests are chained, so text that already overflows its own rectangle is not
            // reported a second time as cut off. Both allow one pixel for rounding.
            if (tb.x0 < rect.x0 - 1 || tb.x1 > rect.x1 + 1 || tb.y0 < rect.y0 - 1 || tb.y1 > rect.y1 + 1)
                report(d,
                       "text " + name + " runs out of its rectangle (" + number(tb.width() * k) + " x " +
                           number(tb.height() * k) + " in " + number(rect.width() * k) + " x " +
                           number(rect.height() * k) + ")",
                       tb);
            else if (const Box seen = boxOf(d.clip).intersect(screen);
                     tb.x0 < seen.x0 - 1 || tb.x1 > seen.x1 + 1 || tb.y0 < seen.y0 - 1 || tb.y1 > seen.y1 + 1)
                report(d, "text " + name + " is cut off (by a scroll view or the screen's edge)", tb);
            int wrappedLines = 0, singleWords = 0, words = 0;
            for (size_t l = 0; l < d.layout.lines.size(); ++l) {
                const auto& line = d.layout.lines[l];
                words += line.words;
                // A line belongs to a wrap if it breaks into the next one or continues the one
                // before. Three lines with the flags true, true, false therefore all count, while
                // lines split by a typed line break do not.
                const bool fromWrap = line.wrapped || (l > 0 && d.layout.lines[l - 1].wrapped);
                if (fromWrap) {
                    ++wrappedLines;
                    singleWords += line.words == 1 ? 1 : 0;
                }
            }
            // One longer line among the wrapped ones is enough to pass. With one word on each of
            // three wrapped lines both counts are 3 and the text is reported.
            if (wrappedLines >= 3 && singleWords == wrappedLines && words >= 3)
                report(d, "text " + name + " wraps a single word a line", tb);
            if (d.layout.smallestSize * k < kMinTextPixels - 0.5f)
                report(d,
                       "text " + name + " is " + number(d.layout.smallestSize * k) + " pixels, smaller than " +
                           number(kMinTextPixels),
                       tb);
            // Contrast under the letters: where the text changed the picture.
            std::vector<float> ratios;
            // Cutting to the screen keeps the pixel loops inside both framebuffers; an area with
            // nothing left makes them run zero times.
            const Box area = tb.intersect(boxOf(d.clip)).intersect(screen);
            const float lt0 = d.textColor.r, lt1 = d.textColor.g, lt2 = d.textColor.b, a = d.textColor.a;
            for (int y = int(area.y0); y < int(std::ceil(area.y1)); ++y)
                for (int x = int(area.x0); x < int(std::ceil(area.x1)); ++x) {
                    const std::uint8_t* s = shown.row(y) + size_t(x) * 4;
                    const std::uint8_t* b = behind.row(y) + size_t(x) * 4;
                    // A letter's pixel (however faint: the ratio is the text colour's, not the pixel's).
                    if (std::abs(s[0] - b[0]) + std::abs(s[1] - b[1]) + std::abs(s[2] - b[2]) < 6)
                        continue;
                    const float br = b[0] / 255.0f, bg = b[1] / 255.0f, bb = b[2] / 255.0f;
                    // The text colour is first blended over the pixel behind it. Black at alpha
                    // 0.5 on white becomes mid grey with a luminance of 0.214, so the ratio is
                    // 1.05 / 0.264 = 3.98 and not 21.
                    const float lt = luminance(lt0 * a + br * (1 - a), lt1 * a + bg * (1 - a), lt2 * a + bb * (1 - a));
                    ratios.push_back(contrast(lt, luminance(br, bg, bb)));
                }
            if (!ratios.empty()) {
                // The median keeps a few letters over an odd patch of background from deciding the
                // result. Only the middle element is needed, so the list is not sorted in full; of
                // 2, 3, 5 and 9 it takes 5.
                std::nth_element(ratios.begin(), ratios.begin() + long(ratios.size() / 2), ratios.end());
                const float median = ratios[ratios.size() / 2];
                if (median < kMinContrast)
                    report(d, "text " + name + " has a contrast of " + number(median) + ":1 with what is behind it",
                           tb);
            }
            // See-through panels drawn over it.
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const DrawnObject& p = drawn[j];
                const Image* img = p.object->getComponent<Image>();
                // A panel that holds the text is its background, painted before it, and is not a
                // cover.
                if (!img || !img->isActiveAndEnabled() || isUnder(d.object, p.object) || !visible(j))
                    continue;
                if (boxOf(p).intersect(boxOf(p.clip)).intersect(tb).empty())
                    continue;
                const float opacity = img->color().a * meanAlpha(*img);
                // Below the range a panel can hardly be seen, above it the panel counts as solid.
                // A colour alpha of 0.6 on a picture of mean opacity 0.5 gives 0.3 and is
                // reported, under the panel's path and not the text's.
                if (opacity > 0.05f && opacity < 0.97f)
                    report(p,
                           "see-through panel (opacity " + number(opacity) + ") drawn over the text " + name +
                               " of " + d.object->path(),
                           boxOf(p).intersect(tb));
            }
        }
        if (interactive(*d.object)) {
            const Box r = rect.intersect(boxOf(d.clip));
            auto whole = [](float v) { return std::to_string(std::lround(v)); };
            // One tab-separated line for each visible control: screen number, path, left, top,
            // width and height. These are real framebuffer pixels, without the factor k, so that
            // they fit a picture of this screen.
            positions_ += std::to_string(screens_) + "\t" + d.object->path() + "\t" + whole(r.x0) + "\t" + whole(r.y0) +
                          "\t" + whole(r.width()) + "\t" + whole(r.height()) + "\n";
            if (r.width() * k < kMinTargetPixels - 0.5f || r.height() * k < kMinTargetPixels - 0.5f)
                report(d,
                       "touch target of " + number(r.width() * k) + " x " + number(r.height() * k) +
                           " pixels, smaller than " + number(kMinTargetPixels) + " x " + number(kMinTargetPixels),
                       r);
            // Looking only at later objects reports a pair once, under the control painted first.
            // Pairs where one holds the other are meant to overlap and are skipped.
            for (size_t j = i + 1; j < drawn.size(); ++j) {
                const DrawnObject& o = drawn[j];
                if (!interactive(*o.object) || !visible(j) || isUnder(o.object, d.object) ||
                    isUnder(d.object, o.object))
                    continue;
                const Box both = r.intersect(boxOf(o).intersect(boxOf(o.clip))).intersect(screen);
                // An opaque panel painted between the two, such as a dialog's background, already
                // hides the lower control at that spot, so a button on the dialog does not clash
                // with one on the page below.
                if (both.width() >= 1 && both.height() >= 1 && !coveredBetween(i, j, both))
                    report(d, "overlaps the interactive " + o.object->path(), both);
            }
        }
    }

    // The cells of a puzzle board on the screen, each where a finger would press the tile in it
    // (the empty cell has none), as "BOARD cell COLUMN,ROW" at a point; and the same point as
    // "BOARD tile COLUMN,ROW" for the tile whose home is COLUMN,ROW, so that what each tile looks
    // like can be cut from a picture of this screen. Pixels from the top left, as the controls'.
    if (Scene* scene = engine.sceneOrNull())
        for (ST_PuzzleDisplay* board : scene->findObjectsOfType<ST_PuzzleDisplay>()) {
            if (!board->isActiveAndEnabled())
                continue;
            auto line = [&](const char* kind, Vec2 cell, Vec2 at) {
                // The aimed point counts y from the bottom and the file from the top: on a screen
                // 1920 high, a y of 500 is written as 1420. The two zeros fill the width and
                // height columns, as this is a point.
                positions_ += std::to_string(screens_) + "\t" + board->gameObject().path() + " " + kind + " " +
                              std::to_string(std::lround(cell.x)) + "," + std::to_string(std::lround(cell.y)) +
                              "\t" + std::to_string(std::lround(at.x)) + "\t" +
                              std::to_string(std::lround(float(H) - at.y)) + "\t0\t0\n";
            };
            for (int row = 0; row < board->rows(); ++row)
                for (int column = 0; column < board->columns(); ++column) {
                    const ST_PuzzleTile* tile = board->tileInCell(column, row);
                    if (!tile || !tile->Active)
                        continue;
                    const Aim a = aimAt(engine, tile->gameObject());
                    if (!a.point)
                        continue;
                    // A tile whose home is 2,0 and that now lies in column 1, row 1 gives "cell
                    // 1,1" and "tile 2,0" with the same point.
                    line("cell", Vec2(float(column), float(row)), *a.point);
                    line("tile", tile->ArrayLocation, *a.point);
                }
        }

    // A cropped picture of each, the place framed in red.
    if (!pictures_.empty() && !found.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(pictures_, ec);
        for (size_t n = 0; n < found.size(); ++n) {
            const Box m = marks[n];
            // Leaves 40 pixels of surroundings, held inside the picture: a mark from 25 to 100 is
            // cut from 0 to 140. The lower bound x0 + 1 keeps the crop at least one pixel wide
            // even for a mark off the screen.
            const int x0 = std::clamp(int(m.x0) - 40, 0, std::max(0, W - 1)), y0 = std::clamp(int(m.y0) - 40, 0, std::max(0, H - 1));
            const int x1 = std::clamp(int(std::ceil(m.x1)) + 40, x0 + 1, W), y1 = std::clamp(int(std::ceil(m.y1)) + 40, y0 + 1, H);
            std::vector<std::uint8_t> px;
            px.reserve(size_t(x1 - x0) * size_t(y1 - y0) * 4);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t* s = shown.row(y) + size_t(x) * 4;
                    const bool nearX = std::abs(x - int(m.x0)) < 3 || std::abs(x - int(m.x1)) < 3;
                    const bool nearY = std::abs(y - int(m.y0)) < 3 || std::abs(y - int(m.y1)) < 3;
                    // Each side of the frame is drawn only along the length of the mark; without
                    // the second half of each test the lines would run across the whole crop.
                    const bool edge = (nearX && y >= int(m.y0) - 2 && y <= int(m.y1) + 2) ||
                                      (nearY && x >= int(m.x0) - 2 && x <= int(m.x1) + 2);
                    const std::uint8_t red[4] = {230, 30, 40, 255};
                    const std::uint8_t* c = edge ? red : s;
                    px.insert(px.end(), {c[0], c[1], c[2], 255});
                }
            char name[64];
            std::snprintf(name, sizeof name, "screen%02d-%02zu.png", screens_, n + 1);
            const auto file = pictures_ / name;
            writePng(Texture(name, x1 - x0, y1 - y0, std::move(px)), file);
            // Ties the file to its problem, so the caller can print it. The name holds the screen
            // number and the problem's place in the list from 1, as in screen03-02.png.
            found[n].picture = file.string();
        }
    }
    if (!screens_dir_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(screens_dir_, ec);
        char name[32];
        std::snprintf(name, sizeof name, "screen-%04d.png", screens_);
        writeShot(engine, screens_dir_ / name);
    }
    problems_ += static_cast<int>(found.size());
    (void)where;
    return found;
}

// Returns 0 when no problem was found, 1 when there were some, and 2 when the script did not run
// to its end. In that last case neither the positions file nor the summary is written, though the
// problems met so far have been printed.
int checkScreens(const std::filesystem::path& questDir, const std::optional<std::filesystem::path>& script,
                 const std::optional<std::filesystem::path>& dataDir, const std::filesystem::path& picturesDir,
                 std::ostream& out, std::ostream& err, const std::optional<std::filesystem::path>& positionsFile,
                 const std::optional<std::filesystem::path>& screensDir)
{
    LayoutCheck check(picturesDir);
    if (screensDir)
        check.writeScreensTo(*screensDir);
    auto one = [&](Engine& engine, const std::string& where) {
        const auto problems = check.checkScreen(engine, where);
        out << where << ": " << (problems.empty() ? "clean" : std::to_string(problems.size()) + " problems")
            << "\n";
        for (const LayoutProblem& p : problems)
            out << "  " << p.path << ": " << p.what << (p.picture.empty() ? "" : " [" + p.picture + "]") << "\n";
    };
    RunOptions options;
    options.questDir = questDir;
    options.dataDir = dataDir;
    // Takes the runner's own output, which is not printed, so that out carries only the check's
    // lines.
    std::ostringstream transcript;
    // Every `look`, and every other screen that a finger acts on (the same picture is checked once).
    std::set<std::uint64_t> checked;
    // Asking also records: the first call for a picture gives false and stores its signature,
    // later calls give true. Without a renderer it gives false.
    auto seen = [&checked](Engine& engine) {
        FrameRenderer* renderer = FrameRenderer::find(engine);
        return renderer && !checked.insert(frameSignature(engine, *renderer)).second;
    };
    options.onLook = [&](Engine& engine, const ScriptLine& line) {
        // Called only to record the picture. A look is checked even if its picture was seen
        // before, and a touch right after it on the same picture is then not checked again.
        seen(engine);
        one(engine, line.file + ":" + std::to_string(line.number));
    };
    options.beforeTouch = [&](Engine& engine, const ScriptLine& line) {
        if (!seen(engine))
            one(engine, line.file + ":" + std::to_string(line.number) + " (before " + line.words[0] + ")");
    };
    // Without a script: the first screen, once a loading screen has handed over.
    std::istringstream firstScreen("wait 3 frames\nwait 1\nlook\n");
    options.script = script;
    QuestRunner runner(options, firstScreen, transcript, err);
    // The checks happen inside this call, through the callbacks above, which hold references to
    // check, checked and out.
    const int status = runner.run();
    if (status != 0) {
        err << "the play script did not run through (status " << status << "): the screens after it are not checked\n";
        return 2;
    }
    if (positionsFile)
        std::ofstream(*positionsFile) << check.positions();
    out << check.screensChecked() << " screens checked, " << check.problemsFound() << " problems\n";
    return check.problemsFound() == 0 ? 0 : 1;
}

} // namespace zq::app
