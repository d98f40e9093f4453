/*
 * Writes websites into a temporary folder with app::writeWebSite and reads the result back,
 * comparing the build's files byte for byte and listing or unpacking quest.zpk through QuestPack.
 * The calls run inside the test process, and small files from fakeBuild take the place of a
 * browser build. The tests settle what goes into the pack, what is blanked or cut down on the way
 * there, and that a failed call leaves no site folder behind.
 */
#include "app/WebSite.h"
#include "platform/backends/freetype/FreetypeRasteriser.h"
#include "platform/core/ContentError.h"
#include "platform/scenefiles/QuestPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

using namespace zq;

namespace {

// Owns one uniquely named directory and removes it with its contents on destruction, also when an
// assertion leaves the test early. The constructor uses EXPECT because the fatal ASSERT macros
// return from the function, which a constructor does not allow.
struct Folder
{
    std::filesystem::path path;
    Folder()
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string, and the
        // real path is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "zq-site-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

// Stand-ins for the browser build's files.
std::filesystem::path fakeBuild(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    // Each file holds its own name as content, so a file copied under another's name, or not
    // copied at all, fails the later comparison.
    for (const char* f : app::webSiteFiles())
        std::ofstream(dir / f) << f;
    return dir;
}

std::vector<char> readAll(const std::filesystem::path& f)
{
    // A file that cannot be opened gives an empty vector instead of an error, so comparisons prove
    // something only where the expected content is not empty.
    std::ifstream in(f, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(WebSiteTest, TheSiteHoldsTheBuildAndTheQuestWithItsFontsPacked)
{
    Folder tmp;
    const auto build = fakeBuild(tmp.path / "build");
    std::ostringstream out;
    app::writeWebSite(std::string(ZQ_SOURCE_DIR) + "/samples/hello", tmp.path / "site", build, out);
    for (const char* f : app::webSiteFiles())
        EXPECT_EQ(readAll(tmp.path / "site" / f), readAll(build / f)) << f;
    // The listing gives pairs of path and size; the quest's own files sit below quest/ and the
    // fonts beside it below fonts/.
    const auto listed = QuestPack::list(readAll(tmp.path / "site" / "quest.zpk"));
    auto has = [&](const std::string& name) {
        for (const auto& [path, size] : listed)
            if (path == name)
                return true;
        return false;
    };
    EXPECT_TRUE(has("quest/quest.json"));
    EXPECT_TRUE(has("fonts/DejaVuSans.ttf"));
    EXPECT_NE(out.str().find("Wrote the site of"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("upload credentials"), std::string::npos) << out.str();
}

// Whoever opens the page can read the pack: the website's password must not be in it.
TEST(WebSiteTest, ThePackLeavesOutTheUploadCredentialsAndKeepsTheRestOfTheScene)
{
    Folder tmp;
    const auto quest = tmp.path / "quest";
    std::filesystem::create_directories(quest / "scenes");
    std::filesystem::create_directories(quest / "resources");
    std::ofstream(quest / "quest.json") << R"({"name": "Upload", "id": "upload", "scenes": ["scenes/Main.json"],
        "screenWidth": 1080, "screenHeight": 1920, "settings": {"websiteBase": "https://example.org/"}})";
    // The uploader sits on an inactive object next to a non-ASCII text, so the comparison further
    // down shows both that hidden objects are blanked and that rewriting the file keeps its other
    // values.
    const std::string scene = R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "info", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Карта, 0.1"}}]},
        {"name": "MapScreen", "active": false, "components": [{"type": "MapController"},
          {"type": "iQuestDataSendController", "fields": {"ck_key": "organiser-ck", "cs_key": "abcd EFGH 1234 wxyz"}}]}
      ]}
    ]})";
    std::ofstream(quest / "scenes" / "Main.json") << scene;
    // A template the scene does not use, with the uploader deeper down and only its password set.
    const std::string uploader = R"({"name": "Uploader", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Send", "components": [{"type": "iQuestDataSendController", "fields": {"cs_key": "abcd EFGH 1234 wxyz"}}]}]})";
    std::ofstream(quest / "resources" / "Uploader.json") << uploader;

    std::ostringstream out;
    app::writeWebSite(quest, tmp.path / "site", fakeBuild(tmp.path / "build"), out);

    const auto pack = readAll(tmp.path / "site" / "quest.zpk");
    // This looks at the raw bytes of the pack, where a compressed value would not be recognised;
    // the comparison of the unpacked files below covers that case.
    for (const std::string secret : {"abcd EFGH 1234 wxyz", "organiser-ck"})
        EXPECT_EQ(std::string_view(pack.data(), pack.size()).find(secret), std::string_view::npos) << secret;
    // Once, without the secret, naming where they were.
    const std::string said = out.str();
    // The scene sets both keys and the template just cs_key, yet one message names the two keys
    // and the two files together.
    EXPECT_NE(said.find("leaves out the website's upload credentials (ck_key, cs_key in resources/Uploader.json, "
                        "scenes/Main.json)"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("abcd"), std::string::npos) << said;

    // The rest of each file as it was; the quest folder itself untouched.
    QuestPack::unpack(pack, tmp.path / "unpacked");
    auto parsed = [](const std::filesystem::path& f) {
        const auto bytes = readAll(f);
        return nlohmann::ordered_json::parse(bytes.begin(), bytes.end());
    };
    // The fields must stay present with empty texts, not disappear. ordered_json compares the
    // order of members as well, so a rewrite that shuffled them would fail here.
    auto wantScene = nlohmann::ordered_json::parse(scene);
    wantScene["objects"][0]["children"][1]["components"][1]["fields"] = {{"ck_key", ""}, {"cs_key", ""}};
    EXPECT_EQ(parsed(tmp.path / "unpacked" / "quest" / "scenes" / "Main.json"), wantScene);
    auto wantUploader = nlohmann::ordered_json::parse(uploader);
    wantUploader["children"][0]["components"][0]["fields"]["cs_key"] = "";
    EXPECT_EQ(parsed(tmp.path / "unpacked" / "quest" / "resources" / "Uploader.json"), wantUploader);
    // quest.json holds no credentials and must arrive byte for byte, whereas the two rewritten
    // files are compared as parsed JSON, leaving their spacing free.
    EXPECT_EQ(readAll(tmp.path / "unpacked" / "quest" / "quest.json"), readAll(quest / "quest.json"));
    const auto kept = readAll(quest / "scenes" / "Main.json");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), scene);
}

// The fonts go to the phone cut down to what the quest shows and a player types: each a fraction of
// the whole, still drawing Latin, Cyrillic and punctuation and a sign that only the quest's own
// text uses, and no longer a script it does not.
TEST(WebSiteTest, TheFontsAreCutDownToTheQuestsCharacters)
{
    Folder tmp;
    std::filesystem::copy(std::string(ZQ_SOURCE_DIR) + "/samples/hello", tmp.path / "quest",
                          std::filesystem::copy_options::recursive);
    // A loose text file in the quest folder is enough for its characters to be kept; the star is
    // looked up in the packed fonts below.
    std::ofstream(tmp.path / "quest" / "notes.txt") << "Звезда: ★";
    std::ostringstream out;
    app::writeWebSite(tmp.path / "quest", tmp.path / "site", fakeBuild(tmp.path / "build"), out);
    QuestPack::unpack(readAll(tmp.path / "site" / "quest.zpk"), tmp.path / "unpacked");
    const std::filesystem::path fonts = tmp.path / "unpacked" / "fonts";
    // Multiplying by four asks for less than a quarter of the full size without a division: a font
    // of 700000 bytes must come out below 175000.
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        EXPECT_LT(std::filesystem::file_size(fonts / f) * 4,
                  std::filesystem::file_size(std::filesystem::path(FreetypeRasteriser::kDefaultFontFolder) / f))
            << f;
    // cut reads the unpacked fonts, while whole is built without a folder and serves as the
    // control for the last two checks.
    FreetypeRasteriser cut(fonts), whole;
    GlyphBitmap g;
    for (char32_t c : {U'A', U'é', U'Ж', U'ё', U'«', U'—', U'№', U'★'})
        EXPECT_TRUE(cut.rasterise(FontStyle::Bold, 28, c, g)) << std::hex << static_cast<unsigned>(c);
    // The control shows that the full font does draw this Arabic letter, so the refusal on the
    // next line comes from the cutting and not from a letter the font never had.
    EXPECT_TRUE(whole.rasterise(FontStyle::Regular, 28, U'ب', g));
    EXPECT_FALSE(cut.rasterise(FontStyle::Regular, 28, U'ب', g));
}

TEST(WebSiteTest, AMissingBuildOrAQuestThatDoesNotLoadWritesNothing)
{
    Folder tmp;
    try {
        std::ostringstream out;
        // The folder none is never created, so the build is what is missing; the message must
        // point to the script that makes one.
        app::writeWebSite(std::string(ZQ_SOURCE_DIR) + "/samples/hello", tmp.path / "site", tmp.path / "none", out);
        FAIL() << "no error without the browser build";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("scripts/web-build.sh"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "site"));

    std::filesystem::create_directories(tmp.path / "broken");
    std::ofstream(tmp.path / "broken" / "quest.json") << "{ not json";
    std::ostringstream out;
    // This time the build is complete, so the failure can come only from the quest. The same site
    // path serves again because the first case left nothing there.
    EXPECT_THROW(app::writeWebSite(tmp.path / "broken", tmp.path / "site", fakeBuild(tmp.path / "build"), out),
                 ContentError);
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "site"));
}
