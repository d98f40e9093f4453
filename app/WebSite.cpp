#include "app/WebSite.h"

#include "app/QuestLoading.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/QuestPack.h"
#include "platform/host/Host.h"
#include "game/GameTypes.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace zq::app {

namespace {

constexpr const char* kSiteFiles[] = {"index.html", "page.js", "zandor.js", "zandor.wasm", "camera.js",
                                      "recogniser-worker.js", "recogniser.js", "recogniser.wasm"};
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

std::filesystem::path makeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zandor-site-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for the site");
    return pattern;
}

// --- the self-signed certificate for the local network ---

struct Pkey
{
    EVP_PKEY* p;
    ~Pkey() { EVP_PKEY_free(p); }
};
struct Cert
{
    X509* x;
    ~Cert() { X509_free(x); }
};

void writePem(const std::filesystem::path& file, bool secret, const std::function<int(FILE*)>& write)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, secret ? 0600 : 0644);
    FILE* f = fd < 0 ? nullptr : fdopen(fd, "w");
    if (!f || !write(f)) {
        if (f)
            std::fclose(f);
        throw std::runtime_error("cannot write " + file.string());
    }
    std::fclose(f);
}

// A certificate for these addresses, made anew when the addresses change, kept otherwise so that
// a phone that accepted it once is not asked again.
void ensureCertificate(const std::filesystem::path& dir, const std::vector<std::string>& addresses)
{
    std::filesystem::create_directories(dir);
    std::string names = "localhost";
    for (const std::string& a : addresses)
        names += "\n" + a;
    const auto namesFile = dir / "addresses.txt", certFile = dir / "cert.pem", keyFile = dir / "key.pem";
    {
        std::ifstream in(namesFile);
        const std::string old((std::istreambuf_iterator<char>(in)), {});
        if (old == names && std::filesystem::exists(certFile) && std::filesystem::exists(keyFile))
            return;
    }
    Pkey key{EVP_RSA_gen(2048)};
    Cert cert{X509_new()};
    if (!key.p || !cert.x)
        throw std::runtime_error("cannot make a key for the certificate");
    X509_set_version(cert.x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.x), static_cast<long>(std::time(nullptr)));
    X509_gmtime_adj(X509_getm_notBefore(cert.x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.x), 60L * 60 * 24 * 365);
    X509_set_pubkey(cert.x, key.p);
    X509_NAME* name = X509_get_subject_name(cert.x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Zandor Quest (local)"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.x, name);
    std::string san = "DNS:localhost,IP:127.0.0.1";
    for (const std::string& a : addresses)
        san += ",IP:" + a;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.x, cert.x, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, san.c_str())) {
        X509_add_ext(cert.x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    if (!X509_sign(cert.x, key.p, EVP_sha256()))
        throw std::runtime_error("cannot sign the certificate");
    writePem(keyFile, true, [&](FILE* f) { return PEM_write_PrivateKey(f, key.p, nullptr, nullptr, 0, nullptr, nullptr); });
    writePem(certFile, false, [&](FILE* f) { return PEM_write_X509(f, cert.x); });
    std::ofstream(namesFile) << names;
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
    std::vector<std::pair<std::string, std::filesystem::path>> fonts;
    for (const char* f : kFontFiles)
        if (std::filesystem::is_regular_file(fontFolder() / f))
            fonts.emplace_back(std::string("fonts/") + f, fontFolder() / f);
    if (fonts.empty())
        throw std::runtime_error("no DejaVu fonts in " + fontFolder().string() +
                                 " (install fonts-dejavu-core, or set ZQ_FONT_DIR)");
    const std::vector<char> pack = QuestPack::pack(questDir, "quest", fonts);
    std::filesystem::create_directories(outDir);
    for (const char* f : kSiteFiles)
        std::filesystem::copy_file(siteDir / f, outDir / f, std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream o(outDir / "quest.zpk", std::ios::binary | std::ios::trunc);
        o.write(pack.data(), static_cast<std::streamsize>(pack.size()));
        if (!o)
            throw std::runtime_error((outDir / "quest.zpk").string() + ": cannot be written");
    }
    out << "Wrote the site of " << QuestFolder::open(questDir).name() << " to " << outDir.string() << " ("
        << pack.size() / 1024 << " KiB of quest)\n";
}

std::vector<std::string> localNetworkAddresses()
{
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        out.emplace_back(text);
    }
    freeifaddrs(list);
    return out;
}

int serveWebSite(const std::filesystem::path& questDir, const ServeOptions& options, std::ostream& out,
                 std::ostream& err)
{
    const std::filesystem::path dir = makeTempFolder();
    struct Cleanup
    {
        std::filesystem::path d;
        ~Cleanup()
        {
            std::error_code ec;
            std::filesystem::remove_all(d, ec);
        }
    } cleanup{dir};
    writeWebSite(questDir, dir, options.siteDir, out);

    std::unique_ptr<httplib::Server> server;
    std::vector<std::string> addresses;
    if (options.lan) {
        addresses = localNetworkAddresses();
        ensureCertificate(options.certDir, addresses);
        server = std::make_unique<httplib::SSLServer>((options.certDir / "cert.pem").c_str(),
                                                      (options.certDir / "key.pem").c_str());
        if (!server->is_valid()) {
            err << "the certificate in " << options.certDir.string() << " cannot be used\n";
            return 2;
        }
    } else {
        server = std::make_unique<httplib::Server>();
    }
    server->set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    server->set_file_extension_and_mimetype_mapping("js", "text/javascript");
    server->set_file_extension_and_mimetype_mapping("zpk", "application/octet-stream");
    server->set_default_headers({{"Cache-Control", "no-cache"}});
    if (!server->set_mount_point("/", dir.string())) {
        err << "cannot serve " << dir.string() << "\n";
        return 2;
    }
    const std::string host = options.lan ? "0.0.0.0" : "127.0.0.1";
    int port = options.port;
    if (port == 0)
        port = server->bind_to_any_port(host);
    else if (!server->bind_to_port(host, port))
        port = -1;
    if (port <= 0) {
        err << "cannot listen on " << host << (options.port ? ":" + std::to_string(options.port) : "") << "\n";
        return 2;
    }
    if (options.lan) {
        out << "Serving on the local network (a self-signed certificate: the phone asks once to trust it):\n";
        for (const std::string& a : addresses)
            out << "  https://" << a << ":" << port << "/\n";
        out << "  https://localhost:" << port << "/\n";
    } else {
        out << "Serving on http://127.0.0.1:" << port << "/\n";
    }
    out << std::flush;
    std::thread stopper;
    if (options.seconds) {
        stopper = std::thread([&server, s = *options.seconds] {
            std::this_thread::sleep_for(std::chrono::duration<double>(s));
            server->stop();
        });
    }
    server->listen_after_bind();
    if (stopper.joinable())
        stopper.join();
    return 0;
}

} // namespace zq::app
