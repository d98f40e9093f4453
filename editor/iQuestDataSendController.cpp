/*
 * Uploads pictures to a website's media endpoint, either one set picture as a raw body or one
 * multipart form per stored record. Enabling the component fills the records from the map
 * controller on the same object. Each upload runs as a routine in a fixed order: fill in the
 * request, wait for credentials, encode the picture on another thread, send, wait for the answer
 * and report it. Results and refusals go to the log, not back to the caller.
 */
#include "editor/iQuestDataSendController.h"

#include "editor/QuestWebsite.h"
#include "map/MapController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scene/BackgroundTask.h"
#include "platform/render/PngWriter.h"
#include "platform/services/Application.h"
#include "platform/services/HttpClient.h"
#include "quest/iQuest.h"

#include <nlohmann/json.hpp>

#include <clocale>
#include <cwctype>
#include <locale.h>

using namespace zq;

namespace {

std::string bytesOf(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Whether a code point is a letter or digit of any script, by the UTF-8 C locale's tables
// (independent of the user's locale); without that locale, every non-ASCII character counts.
bool isLetterOrDigit(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return !utf8 || iswalnum_l(static_cast<wint_t>(c), utf8);
}

// The next code point of UTF-8 text and its length; a malformed byte is one code point of its own
// that is no letter.
char32_t nextCodePoint(const std::string& s, size_t i, size_t& len)
{
    // The first byte gives the length: for "é" (C3 A9), C3 >> 5 is 6, so n is 2, the mask 0x1F
    // leaves 3, and the next byte adds its low six bits 0x29, giving 0xE9. A stray continuation
    // byte gives n = 0; that and a sequence cut off by the end of the text take the malformed
    // path.
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        len = 1;
        return 0xFFFD'FFFF;
    }
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        const auto cb = static_cast<unsigned char>(s[i + k]);
        // Only the first byte is given up, so the byte that broke the sequence is read again as a
        // start of its own.
        if ((cb >> 6) != 2) {
            len = 1;
            return 0xFFFD'FFFF;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    len = static_cast<size_t>(n);
    return c;
}

} // namespace

// Builds the name one code point at a time: "Old Mill #2" becomes "Old-Mill--2.png", since each
// replaced character gives its own '-'. Kept dashes and underscores do not count as content, so
// "__" as record 3 becomes "target-3.png".
std::string iQuestDataSendController::uploadFileName(const std::string& targetName, int number)
{
    std::string out;
    bool any = false;
    for (size_t i = 0; i < targetName.size();) {
        size_t len = 1;
        const char32_t c = nextCodePoint(targetName, i, len);
        // The malformed marker is tested apart from isLetterOrDigit, which without its locale
        // would accept it and let the broken byte into the name.
        if (c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else if (c != 0xFFFD'FFFF && isLetterOrDigit(c)) {
            out += targetName.substr(i, len);
            any = true;
        } else {
            out += '-';
        }
        i += len;
    }
    if (!any)
        out = "target-" + std::to_string(number);
    return out + ".png";
}

void iQuestDataSendController::onEnable() { Init(); }

// Records are appended, not replaced, so a second enable adds the current points after the earlier
// ones. Each target point must have its questTarget set, because the name of its root object
// becomes the record's name.
void iQuestDataSendController::Init()
{
    // "Basic " and the Base64 of ck_key ":" cs_key; the header carries it with that prefix.
    const QuestWebsite& site = QuestWebsite::of(engine());
    autData = basicAuthorization(site.user(ck_key), site.password(cs_key)).substr(6);
    MapController& map = requireComponent<MapController>(gameObject(), "MapController");
    for (int i = 0; i < map.tPoints.count(); ++i) {
        const MapController::TargetPoints& p = map.tPoints[i];
        iQdatas.add(iQuestData{p.questTarget->gameObject().root().name(), p.coordinates, p.newTargetImage});
    }
}

void iQuestDataSendController::update()
{
    if (engine().keyDown(Key::F3))
        startRoutine("load");
}

bool iQuestDataSendController::mediaRequest(HttpRequest& r)
{
    const QuestWebsite& site = QuestWebsite::of(engine());
    std::string whyNot;
    r.url = site.mediaEndpoint(whyNot);
    if (r.url.empty()) {
        engine().log().error("upload: " + whyNot);
        return false;
    }
    r.method = "POST";
    // Redirects are off so that the request, which later carries a user and password, goes only to
    // the address mediaEndpoint gave.
    r.followRedirects = false;
    r.connectTimeout = site.connectTimeout;
    r.totalTimeout = site.totalTimeout;
    return true;
}

// r and have refer to variables of the calling routine, which must keep them alive by awaiting
// this one to its end. The request's user and password are read after the wait, so an answer the
// organiser has just given is used for this request.
Routine iQuestDataSendController::withCredentials(HttpRequest& r, bool& have)
{
    QuestWebsite& site = QuestWebsite::of(engine());
    have = true;
    if (site.mustAsk(ck_key, cs_key)) {
        co_await waitUntil([&site] { return !site.asking(); });
        if (!site.hasGiven()) {
            have = false;
            engine().log().error("upload refused: no credentials for " + site.base +
                                 ": the organiser cancelled");
            co_return;
        }
        autData = basicAuthorization(site.user(ck_key), site.password(cs_key)).substr(6);
    }
    // Basic authentication with autData's user and password: the HTTP backend builds the header.
    r.user = site.user(ck_key);
    r.password = site.password(cs_key);
}

// Sorts the answer into success, a failed request and a refusal by the site. A 403 whose body
// holds code "denied" and message "No rights" is logged as "upload refused: HTTP 403 denied: No
// rights".
void iQuestDataSendController::report(const HttpRequestHandle& h)
{
    const HttpResponse& response = h.response();
    if (response.ok()) {
        engine().log().info("Form upload complete!");
        return;
    }
    // A mistyped password is asked for again at the next upload.
    if (response.status == 401)
        QuestWebsite::of(engine()).forgetGiven();
    // What the site answers may quote the credentials (a user name, an echoed header).
    auto log = [&](const std::string& line) { engine().log().error(HttpClient::redacted(line, h.request())); };
    if (response.failed()) {
        log(response.error);
        return;
    }
    // The site says why in a JSON body: {"code": ..., "message": ...}.
    std::string line = "upload refused: HTTP " + std::to_string(response.status);
    // With exceptions turned off, a body that is not JSON parses to a discarded value, which is no
    // object, so the line then holds just the status. The is_string tests matter because
    // get<std::string> throws on other types.
    auto body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object()) {
        if (body.contains("code") && body["code"].is_string())
            line += " " + body["code"].get<std::string>();
        if (body.contains("message") && body["message"].is_string())
            line += ": " + body["message"].get<std::string>();
    }
    log(line);
}

// The task's copy of the shared pointer keeps the texture alive until the encoding ends, even if
// the sprite is replaced meanwhile. A missing texture is caught here, before work is handed to the
// other thread.
BackgroundTask<std::vector<std::uint8_t>> iQuestDataSendController::encodedInBackground(
    std::shared_ptr<const Texture> picture)
{
    require(picture.get(), "the picture's texture");
    // A picture the size of a screen takes longer than a frame to encode.
    return inBackground(engine(), [picture] { return encodePng(*picture); });
}

Routine iQuestDataSendController::load()
{
    // The site takes a picture as the raw body with its type and file name in the headers; a
    // multipart form under an image type is refused.
    HttpRequest r;
    if (!mediaRequest(r))
        co_return;
    // The texture is taken before the first wait, so this upload sends the picture that was set
    // when it started, and an unset loadImg stops it before the organiser is asked for anything.
    std::shared_ptr<const Texture> picture = require(loadImg.get(), "loadImg").texture();
    bool have = false;
    co_await withCredentials(r, have);
    if (!have)
        co_return;
    r.headers.emplace_back("Content-Type", "image/png");
    r.headers.emplace_back("Content-Disposition", "attachment; filename=imageFromKestro.png");
    r.body = bytesOf(co_await encodedInBackground(std::move(picture)));
    HttpRequestHandle h = HttpClient::of(engine()).send(std::move(r));
    co_await h;
    report(h);
}

// Sends one record at a time, each waiting for the answer to the one before. An unusable address
// or a cancelled credentials prompt ends the whole run, while a refused upload is logged and the
// loop goes on.
Routine iQuestDataSendController::UploadMultipleFImages()
{
    for (int i = 0; i < iQdatas.count(); ++i) {
        // A copy, because the routine is suspended several times below and an enable in between
        // may append to iQdatas.
        const iQuestData d = iQdatas[i];
        if (!d.targetImage) {
            engine().log().debug("upload: record " + std::to_string(i + 1) + " (" + d.targetName +
                                 ") has no picture; skipped");
            continue;
        }
        HttpRequest r;
        if (!mediaRequest(r))
            co_return;
        bool have = false;
        co_await withCredentials(r, have);
        if (!have)
            co_return;
        MultipartForm form;
        form.file("file", uploadFileName(d.targetName, i + 1), "image/png",
                  bytesOf(co_await encodedInBackground(d.targetImage->texture())));
        form.field("title", d.targetName);
        form.field("caption", d.gpsData);
        form.applyTo(r);
        HttpRequestHandle h = HttpClient::of(engine()).send(std::move(r));
        co_await h;
        report(h);
    }
}

void iQuestDataSendController::SendDataToWP()
{
    (void)Application::of(engine()).internetReachability();
    for (int i = 0; i < iQdatas.count(); ++i)
        (void)iQdatas[i];
}

void iQuestDataSendController::iQuestData::describe(TypeInfo<iQuestData>& t)
{
    t.doc("One target point as it was when the record was made.");
    t.field("targetName", &iQuestData::targetName)
        .doc("Name of the step's scene object of the target point.")
        .field("gpsData", &iQuestData::gpsData)
        .doc("The point's `coordinates` text (latitude \" / \" longitude) as it was when the record was "
             "made.")
        .field("targetImage", &iQuestData::targetImage)
        .doc("The point's `newTargetImage`.");
}

void iQuestDataSendController::describe(TypeInfo<iQuestDataSendController>& t)
{
    t.doc("Carries editor mode's results to the quest's website: on enable it makes the Basic credentials "
          "and a snapshot of the map controller's target points as upload records; it uploads the single "
          "picture loadImg (debug key F3) and, one request each, the records' pictures, to the website's "
          "media endpoint.");
    t.field("iQdatas", &iQuestDataSendController::iQdatas)
        .doc("The upload records. Starts with its scene content (normally empty); every enable appends one "
             "record per target point. Nothing removes records.")
        .field("connect", &iQuestDataSendController::connect)
        .doc("Set in the scene; nothing in the system reads it.")
        .field("ck_key", &iQuestDataSendController::ck_key)
        .doc("User name of the website's REST API credentials (the API client key). Set in the scene, or by "
             "the environment variable ZANDOR_WP_CK_KEY. A site's copy of the quest (`zandor web`, "
             "`zandor serve`) leaves it out: there the page asks the organiser for it when an upload needs it.")
        .secret()
        .field("cs_key", &iQuestDataSendController::cs_key)
        .doc("Password of those credentials (the API client secret). Set in the scene, or by the environment "
             "variable ZANDOR_WP_CS_KEY; left out of a site's copy of the quest like `ck_key`.")
        .secret()
        .field("loadImg", &iQuestDataSendController::loadImg)
        .doc("The picture that the single-picture upload sends. Set in the scene.")
        .method("SendDataToWP", &iQuestDataSendController::SendDataToWP)
        .routine("load", &iQuestDataSendController::load)
        .routine("UploadMultipleFImages", &iQuestDataSendController::UploadMultipleFImages);
}
