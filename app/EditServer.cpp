/*
 * Serves a browser editor for one quest folder over HTTP on the loopback address until it is
 * stopped. Requests pass a Host check and, for the API, a token check, and then reach one Session,
 * whose methods answer with JSON. Edits are tried in a scratch copy of the route and pictures;
 * saving a route and keeping a dropped picture also write to the quest folder itself. Session's
 * methods take no lock of their own, so the request handlers hold its mutex around each call. The
 * listening port has to be known before requests are served, because the Host check compares
 * against it.
 */
#include "app/EditServer.h"

#include "app/QuestLoading.h"
#include "app/QuestRunner.h"
#include "authoring/EmbeddedFile.h"
#include "authoring/QuestBuilder.h"
#include "game/GameTypes.h"
#include "platform/assets/Texture.h"
#include "platform/backends/vision/VisionModule.h"
#include "platform/core/JsonValue.h"
#include "platform/host/Modules.h"
#include "platform/scenefiles/QuestFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include <pthread.h>
#include <signal.h>
#include <sstream>

extern const zq::EmbeddedFile kEditorFiles[];

// Sections: the session (scratch folder, token); problems at the route's fields; the API; serving.

namespace zq::app {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// A file that cannot be opened gives an empty string and no exception, so a caller that must tell
// missing from empty has to check first, as load() does. The picture route turns an empty result
// into a 404.
std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates the missing parent folders first, so callers can write to a path such as
// pictures/signs/a.png in a fresh folder. An existing file is replaced whole.
void writeAll(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed here by hand because the stream's destructor would swallow a failed write, such as
    // one on a full disk.
    if (!out.flush())
        throw std::runtime_error("cannot write " + p.string());
}

// Turns each three bytes into 24 bits and then four 6-bit digits, with '=' filling up the last
// group: "Man" becomes "TWFu", "Ma" becomes "TWE=" and "M" becomes "TQ==". Empty input gives an
// empty string. The casts to unsigned char matter where char is signed: a byte above 127 would
// otherwise spread its sign bits over the whole group.
std::string base64(const std::string& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size, not i < size - 2, because the size is unsigned and the subtraction
    // would wrap round for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {digits[v >> 18], digits[(v >> 12) & 63], digits[(v >> 6) & 63], digits[v & 63]};
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        // One or two bytes are left. For the single byte 'M' (0x4D) v is 0x4D0000: the top six
        // bits are 19, 'T', the next six are 16, 'Q', and two '=' follow.
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (two ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0u);
        out += {digits[v >> 18], digits[(v >> 12) & 63], two ? digits[(v >> 6) & 63] : '=', '='};
    }
    return out;
}

// A secret the page's address carries and every API call must send back: another page the
// browser has open cannot read it, so it cannot drive the editor.
std::string newToken()
{
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    unsigned char bytes[16] = {};
    urandom.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // Checked before the bytes are used: after a short read the rest of the array would still be
    // zeros, and the token would be partly predictable.
    if (!urandom)
        throw std::runtime_error("cannot read /dev/urandom for the editor's session token");
    std::string hex;
    // Two digits a byte, high half first, so the 16 bytes give 32 characters. They need no
    // escaping in the page's address or in a header.
    for (unsigned char b : bytes) {
        static const char* digits = "0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// What a new route starts as when the folder has none.
json emptyRoute(const std::string& name)
{
    return {{"$schema", "route.schema.json"},
            {"name", name},
            {"timeLimit", 60},
            {"goals", json::array()},
            {"intro", json::array({{{"text", name}, {"extra", "TapToStart"}}})},
            {"closing", json::array({{{"text", "Квест пройден!"}}})},
            {"farewell", "До новых встреч!"},
            {"steps", json::array()}};
}

// ---- problems at the route's fields: the JSON Pointer of the value or member a position names.

class PointerIndex
{
public:
    explicit PointerIndex(const std::string& text)
    {
        try {
            walk(parseJson(text, authoring::kRouteFile), "");
        } catch (const ContentError&) {
            // Not JSON: the problem says so, at its line, with no field.
        }
    }

    std::string at(int line, int column, const std::string& field) const
    {
        auto it = places_.upper_bound({line, column});
        if (it == places_.begin())
            return {};
        --it;
        if (it->first.first != line)
            return {};
        std::string ptr = it->second;
        // A missing member is reported at its object: point at where it would be.
        if (!field.empty() && field.find_first_of(".[") == std::string::npos && objects_.count(ptr))
            ptr += "/" + field;
        return ptr;
    }

private:
    // Records the start of each value and each key, depth first. A key and its value share one
    // pointer, so a problem at either leads to the same field; array items are numbered from 0.
    void walk(const JsonValue& v, const std::string& ptr)
    {
        places_.try_emplace({v.pos.line, v.pos.column}, ptr);
        if (v.isObject()) {
            objects_.insert(ptr);
            for (const JsonMember& m : v.members()) {
                places_[{m.keyPos.line, m.keyPos.column}] = ptr + "/" + m.key;
                walk(m.value, ptr + "/" + m.key);
            }
        } else if (v.isArray()) {
            for (std::size_t i = 0; i < v.items().size(); ++i)
                walk(v.items()[i], ptr + "/" + std::to_string(i));
        }
    }

    // Keyed by line and then column; the pair's ordering is what makes the upper_bound search in
    // at() work.
    std::map<std::pair<int, int>, std::string> places_;
    // Pointers of the values that are objects, the ones at() may extend with a missing member.
    std::set<std::string> objects_;
};

json problemsJson(const std::vector<ContentProblem>& problems, const std::string& routeText)
{
    const PointerIndex index(routeText);
    json list = json::array();
    for (const ContentProblem& p : problems) {
        const bool inRoute = p.pos.file == authoring::kRouteFile;
        std::string text = p.message;
        // The object path and field go before the message, as in "path: field: message". Without
        // an object path, the field is left out for problems in the route, where the pointer can
        // carry it, and put first for those in other files.
        if (!p.objectPath.empty())
            text = p.objectPath + ": " + (p.field.empty() ? "" : p.field + ": ") + text;
        else if (!p.field.empty() && !inRoute)
            text = p.field + ": " + text;
        list.push_back({{"pointer", inRoute ? index.at(p.pos.line, p.pos.column, p.field) : std::string()},
                        {"line", inRoute ? p.pos.line : 0},
                        {"where", p.pos.str()},
                        {"message", text},
                        {"warning", p.warning}});
    }
    return list;
}

// ---- the session: the quest folder, a scratch copy where unsaved changes are built and
// checked, and the engine the check runs on.

class Session
{
public:
    explicit Session(fs::path questDir) : quest_(std::move(questDir)), token_(newToken())
    {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal; the finished name is read back from it.
        char pattern[] = "/tmp/zandor-edit-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("cannot make a scratch folder for the editor");
        scratch_ = pattern;
        HostDef def;
        def.engineOnly = true;
        def.registerTypes = registerGameTypes;
        host_ = std::make_unique<Host>(std::move(def));
        copyPictures();
    }
    // Uses the error_code form of remove_all, since an exception leaving a destructor would end
    // the program. A folder that cannot be removed is left behind without a message.
    ~Session()
    {
        std::error_code ec;
        fs::remove_all(scratch_, ec);
    }

    const std::string& token() const { return token_; }
    // Lent to the request handlers, which lock it for the whole call. A method that locked it
    // itself would deadlock, as a std::mutex cannot be taken twice by one thread.
    std::mutex& mutex() { return mutex_; }

    json load() const
    {
        json route;
        const bool exists = fs::is_regular_file(quest_ / authoring::kRouteFile);
        if (exists) {
            // A route that does not read is the organiser's to mend: starting afresh would let a
            // save overwrite it.
            const std::string text = readAll(quest_ / authoring::kRouteFile);
            try {
                (void)parseJson(text, authoring::kRouteFile);
            } catch (const ContentError& e) {
                throw std::runtime_error(std::string(e.what()) + ": mend route.json (or move it away) and open the editor again");
            }
            // The text is parsed a second time into ordered_json, which keeps the members in the
            // order of the file, so the page gets them as they were written.
            route = json::parse(text);
        } else {
            route = emptyRoute(fs::absolute(quest_).lexically_normal().filename().string());
        }
        json themeTemplates = json::array();
        for (const auto& [theme, templates] : authoring::themes())
            for (const auto& t : templates)
                themeTemplates.push_back(t);
        return {{"route", route},
                {"exists", exists},
                {"pictures", pictures()},
                {"kinds", authoring::stepKindNames()},
                {"extras", themeTemplates}};
    }

    // Builds the route in the scratch folder and checks it there.
    json check(const std::string& routeText)
    {
        writeAll(scratch_ / authoring::kRouteFile, routeText);
        std::vector<ContentProblem> problems;
        bool built = false;
        try {
            authoring::buildQuest(scratch_, true);
            // Set before the problems are gathered: if questProblems throws a ContentError, the
            // answer still says built, with the problems of that exception.
            built = true;
            problems = questProblems(host_->engine(), scratch_);
        } catch (const ContentError& e) {
            problems = e.problems();
        }
        // The scratch folder is always built just now: its staleness says nothing.
        std::erase_if(problems, [](const ContentProblem& p) {
            return p.pos.file == authoring::kRouteFile && p.pos.line == 0 && p.warning;
        });
        return {{"built", built}, {"problems", problemsJson(problems, routeText)}};
    }

    // A dropped picture (an answer picture, a find, a puzzle's, a screen's): kept in the quest's
    // pictures under its own plain name, and the pictures there listed again.
    json addPicture(const std::string& name, const std::string& bytes)
    {
        const std::string rel = keepPicture("pictures", name, bytes);
        return {{"path", rel}, {"pictures", pictures()}};
    }

    // A dropped sign: kept in the quest's pictures and rated at once against the other signs.
    json addSign(const std::string& name, const std::string& bytes)
    {
        const std::string rel = keepPicture("pictures/signs", name, bytes);
        Texture sign = Texture::decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), rel);
        std::vector<Texture> others;
        // The new sign goes first, because its rating is taken from the front of the result below.
        // The others follow in the order of pictures().
        std::vector<std::pair<std::string, const Texture*>> list{{rel, &sign}};
        const json all = pictures();
        for (const json& entry : all)
            if (const std::string p = entry.get<std::string>();
                p != rel && p.rfind("pictures/signs/", 0) == 0) {
                const std::string b = readAll(quest_ / p);
                try {
                    // A file under pictures/signs that does not decode is left out of the
                    // comparison, so one broken picture does not stop the new sign from being
                    // rated.
                    others.push_back(Texture::decode(std::vector<std::uint8_t>(b.begin(), b.end()), p));
                } catch (const ContentError&) {
                }
            }
        // The addresses are taken in a second loop, once others has stopped growing. Taken while
        // it was being filled, they could dangle when the vector moved its elements.
        for (const Texture& t : others)
            list.emplace_back(t.name(), &t);
        const cvb::SignSetRating r = module<VisionModule>("zandor edit (rating signs)").rateSigns(list);
        const cvb::SignRating& mine = r.signs.front();
        json confusable = json::array();
        // A pair counts when either side is the new sign, and the other side's name is what gets
        // listed.
        for (const cvb::ConfusablePair& p : r.confusable)
            if (p.a == rel || p.b == rel)
                confusable.push_back(p.a == rel ? p.b : p.a);
        return {{"path", rel},
                {"rating", mine.rating},
                {"features", mine.features},
                {"evenness", static_cast<int>(100 * mine.evenness)},
                {"found", mine.found},
                {"views", mine.views},
                {"advice", mine.advice},
                {"closest", mine.closest},
                {"closestMatches", mine.closestMatches},
                {"confusable", confusable},
                {"pictures", pictures()}};
    }

    // The step's screens as the game draws them: the start panel with its sign, then what the
    // player sees once the sign is found. Played headless from a copy of the route that starts
    // at the step.
    json preview(const std::string& routeText, const std::string& stepName)
    {
        json route = json::parse(routeText);
        const json* step = nullptr;
        for (const json& s : route["steps"])
            if (s.value("name", "") == stepName)
                step = &s;
        if (!step)
            throw std::invalid_argument("no step named '" + stepName + "'");
        route["start"] = stepName;
        const fs::path dir = scratch_ / "preview";
        fs::create_directories(dir);
        // The old copy has to go first: fs::copy with only the recursive option fails on a file
        // that already exists, so a second preview would throw. It also drops pictures that are no
        // longer in the scratch folder.
        fs::remove_all(dir / "pictures");
        fs::copy(scratch_ / "pictures", dir / "pictures", fs::copy_options::recursive);
        writeAll(dir / authoring::kRouteFile, route.dump(2));
        authoring::buildQuest(dir, true);

        const std::string sign = fs::path(step->value("sign", "")).stem().string();
        std::ostringstream script;
        script << "wait 3 frames\nwait 1\n";
        const json& intro = route["intro"];
        for (std::size_t i = 0; i < intro.size(); ++i) {
            std::string title = intro[i].value("title", "");
            // Panels are clicked by name, so an untitled one needs the name the built quest gives
            // it: kFirstIntroTitle for the first, then "Intro 2" for index 1, "Intro 3" for index
            // 2 and so on. This has to stay in step with the quest builder's naming.
            if (title.empty())
                title = i == 0 ? authoring::kFirstIntroTitle : "Intro " + std::to_string(i + 1);
            script << "click \"/MainCanvas/InfoScreens/panel_" << title << "/NextButton\"\nwait 1\n";
        }
        const fs::path find = dir / "find.png", found = dir / "found.png";
        // Shots of an earlier preview are removed, so that a run that stops early cannot return
        // them as its own.
        fs::remove(find);
        fs::remove(found);
        // The waits of a player who lets each panel settle before tapping it.
        script << "wait 1\nshot \"" << find.string() << "\"\nclick /MainCanvas/StartQuestPanel/CloseButton\nwait 1.5\n"
               << "show " << sign << "\nwait 4.5\n";
        // A question kind gets one more tap on the panel's close button before the second shot.
        if (authoring::isQuestionKind(kindOf(*step)))
            script << "click /MainCanvas/StartQuestPanel/CloseButton\nwait 1.5\n";
        script << "shot \"" << found.string() << "\"\n";
        writeAll(dir / "preview.zqs", script.str());

        RunOptions run;
        run.questDir = dir;
        run.script = dir / "preview.zqs";
        std::ostringstream out, err;
        const int status = QuestRunner(run, out, err).run();
        json shots = json::object();
        // Only shots that were taken are returned, as data URLs. A run that fails after the first
        // one therefore answers with "find" and "error" together.
        for (const auto& [key, file] : {std::pair{"find", find}, std::pair{"found", found}})
            if (fs::exists(file))
                shots[key] = "data:image/png;base64," + base64(readAll(file));
        if (status != 0)
            shots["error"] = err.str().empty() ? "the preview did not play through" : err.str();
        return shots;
    }

    // Writes the route before building, so a failed build does not undo the save: the answer then
    // has saved true and built false, with the reason. A failed write throws instead and reaches
    // the page as an error.
    json save(const std::string& routeText)
    {
        writeAll(quest_ / authoring::kRouteFile, routeText);
        std::error_code ec;
        // Written only when absent, so a schema already in the folder is left as it is.
        if (!fs::exists(quest_ / "route.schema.json", ec))
            writeAll(quest_ / "route.schema.json", authoring::routeSchema().dump(2) + "\n");
        try {
            const authoring::BuildReport r = authoring::buildQuest(quest_);
            return {{"saved", true},
                    {"built", true},
                    {"message", "saved and built: " + std::to_string(r.written.size()) + " written, " +
                                    std::to_string(r.unchanged.size()) + " unchanged"}};
        } catch (const ContentError& e) {
            return {
                {"saved", true}, {"built", false}, {"message", std::string("saved; not built: ") + e.what()}};
        } catch (const authoring::HandChanged& e) {
            return {
                {"saved", true}, {"built", false}, {"message", std::string("saved; not built: ") + e.what()}};
        }
    }

    // A picture of the quest folder, or empty when the path leaves it or names no picture.
    std::string picture(const std::string& rel) const
    {
        const std::string ext = fs::path(rel).extension().string();
        std::error_code ec;
        if (!QuestFolder::isContentPath(rel) || (ext != ".png" && ext != ".jpg" && ext != ".jpeg"))
            return {};
        // canonical resolves symbolic links and "..", so a link inside the quest that points
        // elsewhere is refused too. A missing file gives an empty path, which fails the prefix
        // test even though the second call resets ec. The added "/" keeps a root of /q/one from
        // matching /q/one-more/a.png.
        const fs::path real = fs::canonical(quest_ / rel, ec);
        const fs::path root = fs::canonical(quest_, ec);
        if (ec || real.string().rfind(root.string() + "/", 0) != 0)
            return {};
        return readAll(real);
    }

private:
    // Keeps a dropped picture in FOLDER of the quest (and of the scratch copy) and returns its
    // path there. It is decoded first, so that a file that is no picture is refused; a different
    // picture already under that name is not overwritten: the new one gets "NAME-2.png" and so on.
    std::string keepPicture(const std::string& folder, const std::string& name, const std::string& bytes)
    {
        const fs::path file(name);
        const std::string ext = file.extension().string();
        if (!QuestFolder::isPlainName(name) || (ext != ".png" && ext != ".jpg" && ext != ".jpeg"))
            throw std::invalid_argument("a picture is a PNG or JPEG file with a plain name, not '" + name + "'");
        Texture::decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), folder + "/" + name).verify();
        std::string rel = folder + "/" + name;
        std::error_code ec;
        // Tries names until one is free or already holds the same bytes. If sign.png holds another
        // picture the new one becomes sign-2.png, then sign-3.png; dropping an identical picture
        // again gives back the existing path and no second copy.
        for (int n = 2; fs::exists(quest_ / rel, ec) && readAll(quest_ / rel) != bytes; ++n)
            rel = folder + "/" + file.stem().string() + "-" + std::to_string(n) + ext;
        writeAll(quest_ / rel, bytes);
        // The scratch copy is written as well, because check() and preview() build from there and
        // would not find the new picture otherwise.
        writeAll(scratch_ / rel, bytes);
        return rel;
    }

    // A kind's position in stepKindNames() is used as its enum value, so the names must keep the
    // order of StepKind. A missing or unknown kind counts as Waypoint.
    static authoring::StepKind kindOf(const json& step)
    {
        const auto& kinds = authoring::stepKindNames();
        auto it = std::find(kinds.begin(), kinds.end(), step.value("kind", ""));
        return it == kinds.end() ? authoring::StepKind::Waypoint
                                 : static_cast<authoring::StepKind>(it - kinds.begin());
    }

    // Lists PNG and JPEG files at any depth under pictures, as paths relative to the quest with
    // forward slashes; addSign() relies on that form for its prefix test. Extensions are compared
    // in lower case only. Without a pictures folder the list is empty.
    json pictures() const
    {
        json list = json::array();
        std::error_code ec;
        if (fs::is_directory(quest_ / "pictures", ec))
            for (auto it = fs::recursive_directory_iterator(quest_ / "pictures", ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                const std::string ext = it->path().extension().string();
                if (it->is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".jpeg"))
                    list.push_back(fs::relative(it->path(), quest_).generic_string());
            }
        // Directory iteration has no fixed order; sorting gives the page the same list each time.
        std::sort(list.begin(), list.end());
        return list;
    }

    // Leaves a pictures folder in the scratch copy even when the quest has none, since preview()
    // copies from it unconditionally.
    void copyPictures()
    {
        std::error_code ec;
        if (fs::is_directory(quest_ / "pictures", ec))
            fs::copy(quest_ / "pictures", scratch_ / "pictures", fs::copy_options::recursive);
        else
            fs::create_directories(scratch_ / "pictures");
    }

    fs::path quest_;
    fs::path scratch_;
    std::string token_;
    std::unique_ptr<Host> host_;
    std::mutex mutex_;
};

// The table has no length: it ends at the entry whose path is null. Returns null for an unknown
// path; otherwise the pointer refers to the table's own entry, which the caller must not free.
const EmbeddedFile* pageFile(const std::string& path)
{
    for (const EmbeddedFile* f = kEditorFiles; f->path; ++f)
        if (path == f->path)
            return f;
    return nullptr;
}

const char* contentType(const std::string& path)
{
    if (path.ends_with(".html"))
        return "text/html; charset=utf-8";
    if (path.ends_with(".js"))
        return "text/javascript; charset=utf-8";
    if (path.ends_with(".css"))
        return "text/css; charset=utf-8";
    return "application/octet-stream";
}

} // namespace

int editQuest(const EditOptions& options, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    fs::create_directories(options.questDir, ec);
    if (!fs::is_directory(options.questDir, ec)) {
        err << options.questDir.string() << ": not a folder the editor can work in\n";
        return 2;
    }
    Session session(options.questDir);
    httplib::Server server;
    // Bodies may be up to 32 MiB, which bounds the dropped pictures as well as the route text.
    server.set_payload_max_length(32 * 1024 * 1024);
    // Captured by reference in the Host check, so the port chosen by the bind further down is the
    // one compared, although the handlers are set up before it is known.
    int port = 0;

    // Only this machine's own pages, by the address they were given: a page that reached the
    // server under another host name (DNS rebinding) is refused.
    auto allowed = [&](const httplib::Request& rq) {
        const std::string host = rq.get_header_value("Host");
        return host == "127.0.0.1:" + std::to_string(port) || host == "localhost:" + std::to_string(port);
    };
    // Wraps a handler with what the API routes share: the Host and token checks, the session lock,
    // and exceptions turned into a 400 with the message as JSON. The handler is captured by copy
    // because the parameter is gone once this call returns, while the server keeps the wrapper.
    auto api = [&](auto handler) {
        return [&, handler](const httplib::Request& rq, httplib::Response& rs) {
            if (!allowed(rq) || rq.get_header_value("X-Zandor-Token") != session.token()) {
                rs.status = 403;
                rs.set_content("{\"error\": \"not this editor's page\"}", "application/json");
                return;
            }
            std::lock_guard lock(session.mutex());
            try {
                rs.set_content(handler(rq).dump(), "application/json");
            } catch (const std::exception& e) {
                rs.status = 400;
                rs.set_content(json{{"error", e.what()}}.dump(), "application/json");
            }
        };
    };
    // The bare "/" matches the empty alternative and stands for index.html. These files need only
    // the Host check, since the page's script and style tags cannot send the token header.
    server.Get(
        R"(/(|index\.html|editor\.js|editor\.css))", [&](const httplib::Request& rq, httplib::Response& rs) {
            if (!allowed(rq)) {
                rs.status = 403;
                return;
            }
            const std::string path = rq.matches[1].str().empty() ? "index.html" : rq.matches[1].str();
            const EmbeddedFile* f = pageFile(path);
            if (!f) {
                rs.status = 404;
                return;
            }
            rs.set_content(std::string(reinterpret_cast<const char*>(f->bytes), f->size), contentType(path));
        });
    // Pictures for the page's img tags, which send no headers: the token comes in the query.
    server.Get("/api/picture", [&](const httplib::Request& rq, httplib::Response& rs) {
        const std::string path = rq.get_param_value("path");
        if (!allowed(rq) || rq.get_param_value("token") != session.token()) {
            rs.status = 403;
            return;
        }
        std::lock_guard lock(session.mutex());
        const std::string bytes = session.picture(path);
        if (bytes.empty()) {
            rs.status = 404;
            return;
        }
        rs.set_content(bytes, path.ends_with(".png") ? "image/png" : "image/jpeg");
    });
    server.Get("/api/route", api([&](const httplib::Request&) { return session.load(); }));
    server.Post("/api/check", api([&](const httplib::Request& rq) { return session.check(rq.body); }));
    server.Post("/api/save", api([&](const httplib::Request& rq) { return session.save(rq.body); }));
    server.Post("/api/sign", api([&](const httplib::Request& rq) {
                    return session.addSign(rq.get_param_value("name"), rq.body);
                }));
    server.Post("/api/upload", api([&](const httplib::Request& rq) {
                    return session.addPicture(rq.get_param_value("name"), rq.body);
                }));
    server.Post("/api/preview", api([&](const httplib::Request& rq) {
                    return session.preview(rq.body, rq.get_param_value("step"));
                }));
    server.Post("/api/quit", api([&](const httplib::Request&) {
                    server.stop();
                    return json{{"stopped", true}};
                }));

    // A port above 0 is the only one tried, with no fallback to another; otherwise the system
    // picks a free one. Both branches give a value of 0 or less on failure, which the check below
    // turns into exit status 2.
    port = options.port > 0 ? (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1)
                            : server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        err << "cannot listen on 127.0.0.1" << (options.port > 0 ? ":" + std::to_string(options.port) : "")
            << "\n";
        return 2;
    }
    // Ctrl-C or a kill ends the server through its own stop, so that the scratch folder goes too.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the stopper and the server's threads start, because a new thread inherits the
    // mask. sigwait needs the signals blocked, or their default action could end the process
    // before the scratch folder is removed.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/?token=" + session.token();
    out << "editing " << options.questDir.string() << " at " << url << "\n" << std::flush;
    // Called once the port is bound and the address is final, but before the serving loop, which
    // holds this thread until the server stops.
    if (options.listening)
        options.listening(url);
    server.listen_after_bind();
    // Stopped from the page: wake the stopper so that it ends.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    pthread_sigmask(SIG_UNBLOCK, &stopSignals, nullptr);
    return 0;
}

} // namespace zq::app

namespace zq::app {

namespace {

// The one object that both editModule() and the module entry below hand out, so a caller gets the
// same function and ABI value by either way.
const EditModule kEdit{EditModule::kAbi, editQuest};

} // namespace

const EditModule& editModule()
{
    return kEdit;
}

} // namespace zq::app

// Stands outside the namespaces and so needs the qualified name; kEdit sits in an unnamed
// namespace, which ties this line to the same source file.
ZQ_MODULE_ENTRY(edit, zq::app::kEdit)
