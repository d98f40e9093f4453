#include "app/WebSite.h"
#include "platform/backends/freetype/FreetypeRasteriser.h"
#include "platform/core/ContentError.h"
#include "platform/scenefiles/QuestPack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace zq;

namespace {

struct Folder
{
    std::filesystem::path path;
    Folder()
    {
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
    for (const char* f : app::webSiteFiles())
        std::ofstream(dir / f) << f;
    return dir;
}

std::vector<char> readAll(const std::filesystem::path& f)
{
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
}

// The fonts go to the phone cut down to what the quest shows and a player types: each a fraction of
// the whole, still drawing Latin, Cyrillic and punctuation and a sign that only the quest's own
// text uses, and no longer a script it does not.
TEST(WebSiteTest, TheFontsAreCutDownToTheQuestsCharacters)
{
    Folder tmp;
    std::filesystem::copy(std::string(ZQ_SOURCE_DIR) + "/samples/hello", tmp.path / "quest",
                          std::filesystem::copy_options::recursive);
    std::ofstream(tmp.path / "quest" / "notes.txt") << "Звезда: ★";
    std::ostringstream out;
    app::writeWebSite(tmp.path / "quest", tmp.path / "site", fakeBuild(tmp.path / "build"), out);
    QuestPack::unpack(readAll(tmp.path / "site" / "quest.zpk"), tmp.path / "unpacked");
    const std::filesystem::path fonts = tmp.path / "unpacked" / "fonts";
    for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"})
        EXPECT_LT(std::filesystem::file_size(fonts / f) * 4,
                  std::filesystem::file_size(std::filesystem::path(FreetypeRasteriser::kDefaultFontFolder) / f))
            << f;
    FreetypeRasteriser cut(fonts), whole;
    GlyphBitmap g;
    for (char32_t c : {U'A', U'é', U'Ж', U'ё', U'«', U'—', U'№', U'★'})
        EXPECT_TRUE(cut.rasterise(FontStyle::Bold, 28, c, g)) << std::hex << static_cast<unsigned>(c);
    EXPECT_TRUE(whole.rasterise(FontStyle::Regular, 28, U'ب', g));
    EXPECT_FALSE(cut.rasterise(FontStyle::Regular, 28, U'ب', g));
}

TEST(WebSiteTest, AMissingBuildOrAQuestThatDoesNotLoadWritesNothing)
{
    Folder tmp;
    try {
        std::ostringstream out;
        app::writeWebSite(std::string(ZQ_SOURCE_DIR) + "/samples/hello", tmp.path / "site", tmp.path / "none", out);
        FAIL() << "no error without the browser build";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("scripts/web-build.sh"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "site"));

    std::filesystem::create_directories(tmp.path / "broken");
    std::ofstream(tmp.path / "broken" / "quest.json") << "{ not json";
    std::ostringstream out;
    EXPECT_THROW(app::writeWebSite(tmp.path / "broken", tmp.path / "site", fakeBuild(tmp.path / "build"), out),
                 ContentError);
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "site"));
}
