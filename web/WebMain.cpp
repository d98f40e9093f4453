// The game in a browser page: the same engine and game as the desktop, on the page's backends.
// The page script (web/page.js) fetches the quest's pack, mounts the saved data, then calls
// zq_start once and zq_frame on every animation frame; the functions below are all it calls.

#include "app/QuestLoading.h"
#include "platform/backends/freetype/FreetypeRasteriser.h"
#include "platform/backends/web/BrowserClock.h"
#include "platform/backends/web/BrowserLinkOpener.h"
#include "platform/backends/web/WebAudioOutput.h"
#include "platform/backends/web/WebShareSheet.h"
#include "web/BrowserDevices.h"
#include "platform/backends/web/FetchHttpBackend.h"
#include "platform/backends/web/GeolocationBackend.h"
#include "platform/backends/webcam/BrowserCamera.h"
#include "platform/backends/webcam/WorkerRecogniser.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestPack.h"
#include "platform/host/Host.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/scene/Scene.h"
#include "platform/touch/ScreenHit.h"
#include "platform/touch/TouchScreen.h"
#include "editor/QuestWebsite.h"
#include "game/GameTypes.h"
#include "puzzle/ST_PuzzleDisplay.h"
#include "puzzle/ST_PuzzleTile.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace zq;

// The page's form for the website's credentials (page.js), shown over the game; 0 when the page
// has none.
// clang-format off
EM_JS(int, zq_ask_credentials, (const char* site), {
  const z = globalThis.zandor;
  if (!z || !z.askCredentials) return 0;
  z.askCredentials(UTF8ToString(site));
  return 1;
});
// clang-format on

namespace {

constexpr const char* kPack = "/quest.zpk";
constexpr const char* kSite = "/site";
constexpr const char* kData = "/data"; // IndexedDB behind it (the page mounts and syncs it)

struct Page
{
    // The sound outlives the engine: its last frame may still stop sounds.
    std::unique_ptr<WebAudioOutput> audio;
    std::unique_ptr<Host> host;
    TouchScreen* pointer = nullptr;
    BrowserClock* clock = nullptr;
    long framesShown = -1; // the renderer's count of pictures drawn when the page last took one
    int changedTop = 0, changedBottom = 0; // the rows of that picture new to the page
    double hiddenAt = -1;
    std::uint64_t prefsHash = 0;
    bool prefsSeen = false;
    std::string typed;
    std::string label;
    std::string debug; // the last answer of zq_aim or zq_puzzle
    std::string problem;
};

Page& page()
{
    static Page p;
    return p;
}

Vec2 screenPoint(double x, double y)
{
    // The page gives framebuffer pixels from the top left; the engine counts from the lower left.
    const Screen& s = Screen::of(page().host->engine());
    return {static_cast<float>(x), static_cast<float>(s.height() - y)};
}

// Where a finger would press g now, in framebuffer pixels from the top left, or why it could not.
nlohmann::json aimOf(const GameObject& g)
{
    Engine& e = page().host->engine();
    const Aim a = aimAt(e, g);
    if (!a.point)
        return {{"why", a.why}};
    return {{"x", a.point->x}, {"y", Screen::of(e).height() - a.point->y}};
}

} // namespace

extern "C" {

// Unpacks the quest and starts the game; 0 when it runs, else 2 (zq_problem says why).
EMSCRIPTEN_KEEPALIVE int zq_start()
{
    Page& p = page();
    try {
        std::ifstream in(kPack, std::ios::binary);
        const std::vector<char> pack(std::istreambuf_iterator<char>(in), {});
        QuestPack::unpack(pack, kSite);
        setenv("ZQ_FONT_DIR", (std::string(kSite) + "/fonts").c_str(), 1);

        HostDef def;
        def.clock = ClockKind::Real;
        def.makeClock = [&p]() -> std::unique_ptr<Clock> {
            auto c = std::make_unique<BrowserClock>();
            p.clock = c.get();
            return c;
        };
        def.seed = static_cast<std::uint64_t>(emscripten_get_now());
        def.logSink = [](const LogLine& l) {
            std::printf("[%9.3f] %s: %s\n", l.time, logLevelName(l.level), l.text.c_str());
        };
        def.registerTypes = registerGameTypes;
        def.linkOpener = [] { return std::make_unique<BrowserLinkOpener>(); };
        def.http = [] { return std::make_unique<FetchHttpBackend>(); };
        def.location = [] { return std::make_unique<GeolocationBackend>(); };
        def.camera = [] { return std::make_unique<BrowserCamera>(); };
        def.shareSheet = [] { return std::shared_ptr<ShareSheet>(std::make_shared<WebShareSheet>()); };
        def.recogniser = [] { return std::make_shared<WorkerRecogniser>(); };
        auto glyphs = makeFreetypeRasteriser();
        def.renderer = [glyphs] { return glyphs; };
        def.drawEveryFrame = true;
        def.dataFolder = kData;
        p.audio = std::make_unique<WebAudioOutput>();
        def.content = [&p](Engine& e) {
            BrowserDevices::install(e, *p.audio);
            app::OpenedQuest quest = app::openQuest(e, std::string(kSite) + "/quest");
            if (quest.id.empty())
                quest.id = "quest";
            // A page has no environment to give the upload its credentials, and the site's copy of
            // the quest carries none: the organiser enters them, asked when an upload needs them.
            QuestWebsite::of(e).askOrganiser = [&e](const std::string& site) {
                if (!zq_ask_credentials(site.c_str()))
                    QuestWebsite::of(e).refuse();
            };
            return quest;
        };
        p.host = std::make_unique<Host>(std::move(def));
        p.pointer = &TouchScreen::of(p.host->engine()); // the one path of a finger, as on every host
        FrameRenderer* renderer = FrameRenderer::find(p.host->engine());
        renderer->setSkipUnchanged(true);
        // The page shows the camera's video under the canvas: the renderer draws only what goes
        // over it, and a new camera frame alone draws nothing.
        renderer->setCameraShownBelow(true);
        // A tracked sign moves with nearly every camera frame: only the rows its content covers
        // are drawn again, and the page copies only those.
        renderer->setPartialRedraw(true);
        return 0;
    } catch (const std::exception& e) {
        p.problem = e.what();
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}

EMSCRIPTEN_KEEPALIVE const char* zq_problem() { return page().problem.c_str(); }
EMSCRIPTEN_KEEPALIVE int zq_width() { return Screen::of(page().host->engine()).width(); }
EMSCRIPTEN_KEEPALIVE int zq_height() { return Screen::of(page().host->engine()).height(); }

// One frame; 1 when a new picture was drawn since the page last took one (zq_pixels has it), 2 when
// the game quit.
EMSCRIPTEN_KEEPALIVE int zq_frame()
{
    Page& p = page();
    Engine& e = p.host->engine();
    if (e.quitRequested())
        return 2;
    p.pointer->flush();
    e.frame();
    // The renderer draws only a frame whose picture would change (its frame signature), so a
    // still screen costs neither a drawing nor a copy to the canvas.
    const FrameRenderer& renderer = *FrameRenderer::find(e);
    const long drawn = renderer.framesDrawn();
    if (drawn == p.framesShown)
        return e.quitRequested() ? 2 : 0;
    // One picture since the last one taken: the rows it drew again; more (a drawing outside the
    // frames), all of them.
    const PixelBox rows = drawn == p.framesShown + 1 ? renderer.changedRows()
                                                     : PixelBox{0, 0, renderer.framebuffer().width(),
                                                                renderer.framebuffer().height()};
    p.changedTop = rows.y0;
    p.changedBottom = rows.y1;
    p.framesShown = drawn;
    return 1;
}

// The rows of zq_pixels that changed since the page last took a picture, from the top: what it
// copies.
EMSCRIPTEN_KEEPALIVE int zq_changed_top() { return page().changedTop; }
EMSCRIPTEN_KEEPALIVE int zq_changed_bottom() { return page().changedBottom; }

EMSCRIPTEN_KEEPALIVE const std::uint8_t* zq_pixels() { return FrameRenderer::find(page().host->engine())->framebuffer().data(); }

// A finger on the screen, in framebuffer pixels from the top left: 0 down, 1 moved, 2 up.
EMSCRIPTEN_KEEPALIVE void zq_pointer(int kind, double x, double y)
{
    Page& p = page();
    const Vec2 at = screenPoint(x, y);
    if (kind == 0)
        p.pointer->press(at);
    else if (kind == 1)
        p.pointer->move(at);
    else
        p.pointer->release(at);
}

// The text of the input field the player is typing into, or null when none has the focus.
EMSCRIPTEN_KEEPALIVE const char* zq_field_text()
{
    Page& p = page();
    GameObject* f = p.pointer->focusedField();
    auto* field = f ? f->getComponent<InputField>() : nullptr;
    if (!field)
        return nullptr;
    p.typed = field->text();
    return p.typed.c_str();
}

EMSCRIPTEN_KEEPALIVE void zq_type(const char* text)
{
    Page& p = page();
    if (GameObject* f = p.pointer->focusedField())
        Input::of(p.host->engine()).typeText(*f, text);
}

EMSCRIPTEN_KEEPALIVE void zq_submit()
{
    Page& p = page();
    if (GameObject* f = p.pointer->focusedField())
        Input::of(p.host->engine()).submit(*f);
    p.pointer->clearFocus();
}

// The text of the label on the object at path (/MainCanvas/info), or null: what the browser tests
// read of the screen, the way the play scripts' expect text does.
EMSCRIPTEN_KEEPALIVE const char* zq_label_text(const char* path)
{
    Page& p = page();
    Scene* scene = p.host->engine().sceneOrNull();
    GameObject* g = scene ? scene->findPath(path) : nullptr;
    Text* label = g ? g->getComponent<Text>() : nullptr;
    if (!label)
        return nullptr;
    p.label = label->text();
    return p.label.c_str();
}

// The organiser's answer to the credentials form: kept in the game's memory for the page's life
// (never in a file or the log), or cancelled (null).
EMSCRIPTEN_KEEPALIVE void zq_credentials(const char* user, const char* password)
{
    QuestWebsite& site = QuestWebsite::of(page().host->engine());
    if (user && password)
        site.give(user, password);
    else
        site.refuse();
}

// Where the object at path is drawn for a finger, as JSON: {"x", "y"} in framebuffer pixels from
// the top left, or {"why"} it cannot be pressed now. What the browser tests aim their taps with,
// at controls that move (on a tracked sign); the taps themselves go through the touch screen.
EMSCRIPTEN_KEEPALIVE const char* zq_aim(const char* path)
{
    Page& p = page();
    Scene* scene = p.host->engine().sceneOrNull();
    GameObject* g = scene ? scene->findPath(path) : nullptr;
    p.debug = (g ? aimOf(*g) : nlohmann::json{{"why", std::string("nothing is at ") + path}}).dump();
    return p.debug.c_str();
}

// The first sliding puzzle on the screen, as JSON, or null when none is shown: its size, whether
// it shuffles or is complete, and for each cell the home cell of the tile now in it (the empty
// cell's tile is "empty") with where a finger would press that tile.
EMSCRIPTEN_KEEPALIVE const char* zq_puzzle()
{
    Page& p = page();
    Scene* scene = p.host->engine().sceneOrNull();
    if (!scene)
        return nullptr;
    for (ST_PuzzleDisplay* board : scene->findObjectsOfType<ST_PuzzleDisplay>()) {
        if (!board->isActiveAndEnabled() || board->columns() == 0 || board->rows() == 0)
            continue;
        nlohmann::json cells = nlohmann::json::array();
        for (int column = 0; column < board->columns(); ++column)
            for (int row = 0; row < board->rows(); ++row) {
                const ST_PuzzleTile* t = board->tileInCell(column, row);
                if (!t)
                    continue;
                nlohmann::json cell = aimOf(t->gameObject());
                cell["cell"] = {column, row};
                cell["home"] = {std::lround(t->ArrayLocation.x), std::lround(t->ArrayLocation.y)};
                cell["empty"] = !t->Active;
                cells.push_back(std::move(cell));
            }
        p.debug = nlohmann::json{{"columns", board->columns()},
                                 {"rows", board->rows()},
                                 {"shuffling", board->shuffling()},
                                 {"complete", board->Complete},
                                 {"cells", std::move(cells)}}
                      .dump();
        return p.debug.c_str();
    }
    return nullptr;
}

// For the benchmarks: the mean time of drawing the screen as it stands, n times over (ms).
EMSCRIPTEN_KEEPALIVE double zq_draw_ms(int n)
{
    FrameRenderer& r = *FrameRenderer::find(page().host->engine());
    const double start = emscripten_get_now();
    for (int i = 0; i < n; ++i)
        r.draw();
    return n > 0 ? (emscripten_get_now() - start) / n : 0;
}

EMSCRIPTEN_KEEPALIVE void zq_key(int key)
{
    if (key >= 0 && key <= static_cast<int>(Key::Space))
        page().host->engine().pressKey(static_cast<Key>(key));
}

// The page was hidden (1) or shown again (0). Hiding runs one frame at once, in which the game
// loses focus and pauses and the preferences are committed, since a hidden page may be killed.
EMSCRIPTEN_KEEPALIVE void zq_hidden(int hidden)
{
    Page& p = page();
    Engine& e = p.host->engine();
    const double now = emscripten_get_now() / 1000.0;
    if (hidden) {
        if (p.hiddenAt >= 0)
            return;
        p.hiddenAt = now;
        e.enterBackground();
        e.frame();
    } else {
        if (p.hiddenAt < 0)
            return;
        e.returnFromBackground(now - p.hiddenAt);
        p.hiddenAt = -1;
        if (p.clock)
            p.clock->skipGap();
    }
}

// 1 when the preferences file changed since the last call: the page then copies the data folder
// to IndexedDB (in one transaction, so a commit there is whole or not at all).
EMSCRIPTEN_KEEPALIVE int zq_prefs_changed()
{
    Page& p = page();
    std::ifstream in(std::string(kData) + "/" + p.host->contentId() + ".prefs", std::ios::binary);
    if (!in)
        return 0;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::uint64_t h = std::hash<std::string>{}(bytes);
    if (p.prefsSeen && h == p.prefsHash)
        return 0;
    p.prefsSeen = true;
    p.prefsHash = h;
    return 1;
}

} // extern "C"

int main() { return 0; }
