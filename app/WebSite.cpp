/*
 * Builds a folder of static files that plays a quest in the browser, and lists this machine's
 * network addresses. Writing a site goes from checks (browser build, a trial load of the quest,
 * fonts) to packing in memory and last to the output folder, so a failure in the earlier stages
 * comes before that folder is created or filled. While packing, a callback sees each file's bytes
 * and may replace them, which is how fonts shrink and upload credentials are blanked in the copy
 * while the quest folder keeps its own.
 */
#include "app/WebSite.h"

#include "app/FontSubset.h"
#include "app/QuestLoading.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/QuestPack.h"
#include "platform/host/Host.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace zq::app {

namespace {

constexpr const char* kSiteFiles[] = {"index.html", "page.js", "zandor.js", "zandor.wasm", "camera.js", "device.js",
                                      "recogniser-worker.js", "recogniser.js", "recogniser.wasm"};
// Unlike the build's files, single fonts may be absent and are skipped; only finding none of them
// is an error.
constexpr const char* kFontFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                      "DejaVuSans-BoldOblique.ttf"};

} // namespace

std::span<const char* const> webSiteFiles()
{
    return kSiteFiles;
}

namespace {

std::filesystem::path fontFolder()
{
    if (const char* env = std::getenv("ZQ_FONT_DIR"); env && *env)
        return env;
    return "/usr/share/fonts/truetype/dejavu";
}

// The website's REST API credentials of the uploader (iQuestDataSendController's ck_key and
// cs_key) stay out of a site's copy of the quest, where whoever opens the page could read them:
// the organiser enters them on the page. Blanks them wherever a scene or template sets them;
// true when it did.
bool blankUploadCredentials(nlohmann::ordered_json& v)
{
    bool blanked = false;
    if (v.is_object()) {
        auto type = v.find("type");
        auto fields = v.find("fields");
        if (type != v.end() && *type == "iQuestDataSendController" && fields != v.end() &&
            fields->is_object())
            for (const char* key : {"ck_key", "cs_key"}) {
                auto f = fields->find(key);
                // A value that is already an empty string does not count as a change, so it alone
                // does not cause the file to be rewritten. A null or a number is replaced too.
                if (f != fields->end() && !(f->is_string() && f->get_ref<const std::string&>().empty())) {
                    *f = "";
                    blanked = true;
                }
            }
    }
    // The recursive call stands left of ||: the other way round, the first hit would short-circuit
    // the rest and leave credentials in later siblings.
    if (v.is_structured())
        for (auto& child : v)
            blanked = blankUploadCredentials(child) || blanked;
    return blanked;
}

} // namespace

std::filesystem::path defaultWebSiteDir()
{
    if (const char* env = std::getenv("ZQ_WEB_SITE"); env && *env)
        return env;
    return ZQ_DEFAULT_WEB_SITE;
}

void writeWebSite(const std::filesystem::path& questDir, const std::filesystem::path& outDir,
                  const std::filesystem::path& siteDir, std::ostream& out)
{
    for (const char* f : kSiteFiles)
        if (!std::filesystem::is_regular_file(siteDir / f))
            throw std::runtime_error("the browser build is not there (" + (siteDir / f).string() +
                                     "): run scripts/web-build.sh, or set ZQ_WEB_SITE to its site folder");
    // The quest must load here before it is sent to players.
    {
        HostDef def;
        def.registerTypes = registerGameTypes;
        def.logSink = Log::Sink{};
        def.content = [&questDir](Engine& e) { return openQuest(e, questDir); };
        Host check(std::move(def));
    }
    // Pairs a name inside the pack with a file on disk; the callback below tells fonts from quest
    // files by the prefix.
    std::vector<std::pair<std::string, std::filesystem::path>> fonts;
    for (const char* f : kFontFiles)
        if (std::filesystem::is_regular_file(fontFolder() / f))
            fonts.emplace_back(std::string("fonts/") + f, fontFolder() / f);
    if (fonts.empty())
        throw std::runtime_error("no DejaVu fonts in " + fontFolder().string() +
                                 " (install fonts-dejavu-core, or set ZQ_FONT_DIR)");
    // The fonts go cut down to what the quest shows and a player types: a twelfth of their size
    // (whole, should one not cut).
    const std::set<char32_t> characters = questCharacters(questDir);
    std::vector<std::string> withCredentials;
    const std::vector<char> pack =
        QuestPack::pack(questDir, "quest", fonts, [&](const std::string& path, std::vector<char>& bytes) {
            if (path.starts_with("fonts/")) {
                if (std::vector<char> cut = subsetFont(bytes, characters); !cut.empty())
                    bytes = std::move(cut);
                return;
            }
            if (!path.starts_with("quest/") || !path.ends_with(".json"))
                return;
            auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (json.is_discarded()) {
                // Not a scene the game could load; but it must not carry the credentials either.
                const std::string_view text(bytes.data(), bytes.size());
                // Without a parse there is no telling where the values lie, so the quoted key
                // names are searched for in the raw text. Other broken JSON is packed unchanged.
                // The message drops the six characters of "quest/": quest/scenes/a.json is
                // reported as scenes/a.json.
                if (text.find("\"ck_key\"") != text.npos || text.find("\"cs_key\"") != text.npos)
                    throw std::runtime_error(path.substr(6) +
                                             " is not valid JSON and names the upload credentials: "
                                             "fix it, so that they can be left out of the site");
                return;
            }
            if (!blankUploadCredentials(json))
                return;
            // Only changed files are written anew, with an indent of two; ordered_json keeps the
            // keys in their order.
            const std::string text = json.dump(2) + "\n";
            bytes.assign(text.begin(), text.end());
            withCredentials.push_back(path.substr(6));
        });
    std::filesystem::create_directories(outDir);
    for (const char* f : kSiteFiles)
        std::filesystem::copy_file(siteDir / f, outDir / f, std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream o(outDir / "quest.zpk", std::ios::binary | std::ios::trunc);
        o.write(pack.data(), static_cast<std::streamsize>(pack.size()));
        if (!o)
            throw std::runtime_error((outDir / "quest.zpk").string() + ": cannot be written");
    }
    if (!withCredentials.empty()) {
        std::string files;
        for (const std::string& f : withCredentials)
            files += (files.empty() ? "" : ", ") + f;
        out << "The site's copy of the quest leaves out the website's upload credentials (ck_key, cs_key in "
            << files << "): the organiser enters them on the page when uploading\n";
    }
    // Integer division rounds down: a pack of 2560 bytes is reported as 2 KiB.
    out << "Wrote the site of " << QuestFolder::open(questDir).name() << " to " << outDir.string() << " ("
        << pack.size() / 1024 << " KiB of quest)\n";
}

std::vector<std::string> localNetworkAddresses()
{
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    // A failed query gives an empty list, not an error, so callers cannot tell it from having no
    // network.
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // The address may be null for an interface that has none, so it is tested before the
        // family is read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        out.emplace_back(text);
    }
    // The list was allocated by getifaddrs and must be freed here; the strings in out are copies
    // and stay valid.
    freeifaddrs(list);
    return out;
}

} // namespace zq::app
