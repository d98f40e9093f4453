/*
 * Checks how quest files are loaded through the cache: shared once loaded, refused when a path
 * leaves the quest folder, and reported as a ContentError that names the file. The fixture builds
 * a throwaway folder with a picture and a sound inside the quest and a picture outside it. By
 * default a picture's data stays undecoded until it is first read, while Verified decodes at load,
 * so damage shows at once. The last test goes through checkQuest, which must find the same damage
 * by way of a scene file.
 */
#include "platform/assets/AssetCache.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/scenefiles/SceneFiles.h"
#include "tests/platform/scenefiles/SceneTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

void writeWav(const fs::path& p)
{
    // 16-bit mono at 8000 Hz, two frames.
    const std::uint8_t bytes[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                  1,   0,   1,   0,   0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0,
                                  'd', 'a', 't', 'a', 4,   0,   0, 0, 1,   0,   2,   0};
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A PNG whose header is sound but whose image data fails its checksum: only decoding finds it.
void writeDamagedPng(const fs::path& p)
{
    // The sound picture goes to a side file first and is removed again, so just the damaged one is
    // left in the folder.
    const fs::path good = p.string() + ".good";
    zq::Texture("damaged", 4, 4, std::vector<std::uint8_t>(64, 200)).savePng(good);
    std::vector<char> bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(good);
    const char tag[] = "IDAT";
    // tag + 4 leaves out the literal's closing zero, which is not part of the chunk name.
    auto it = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
    ASSERT_NE(it, bytes.end());
    // The data of a PNG chunk follows its four-letter name, so it[6] is the third data byte. XOR
    // with a value other than zero is sure to change it, and the checksum stored behind the data
    // no longer fits. The header chunk comes earlier and is untouched.
    it[6] = static_cast<char>(it[6] ^ 0x55);
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class AssetCacheTest : public ::testing::Test
{
protected:
    fs::path base;  // holds the quest folder and a file outside it
    fs::path quest;

    void SetUp() override
    {
        std::random_device rd;
        // Two random numbers keep test processes that run side by side out of each other's
        // folders.
        base = fs::temp_directory_path() / ("zq-assets-" + std::to_string(rd()) + std::to_string(rd()));
        quest = base / "quest";
        fs::create_directories(quest / "pics");
        fs::create_directories(quest / "sounds");
        zq::Texture("door", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255}).savePng(quest / "pics" / "door.png");
        writeWav(quest / "sounds" / "bell.wav");
        zq::Texture("secret", 1, 1, {1, 2, 3, 4}).savePng(base / "secret.png");
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a failed clean-up instead of throwing from
        // TearDown.
        std::error_code ec;
        fs::remove_all(base, ec);
    }

    // Turns the outcome into text so that a table can hold it: the first problem's message, or
    // "<loaded>". An exception of another type passes through and fails the test.
    static std::string refusal(zq::AssetCache& cache, const std::string& path)
    {
        try {
            cache.texture(path);
        } catch (const zq::ContentError& e) {
            return e.problems().at(0).message;
        }
        return "<loaded>";
    }
};

} // namespace

TEST_F(AssetCacheTest, LoadsEachFileOnceAndSharesIt)
{
    zq::AssetCache cache(quest);
    const auto door = cache.texture("pics/door.png");
    ASSERT_TRUE(door);
    EXPECT_EQ(door->name(), "door");
    EXPECT_EQ(door->pixel(1, 0), (zq::Texture::Pixel{0, 255, 0, 255}));
    // Another spelling of the same path must give the same object, not an equal copy. That is why
    // the size below is 2, the door and the bell, and not 3.
    EXPECT_EQ(cache.texture("./pics//door.png"), door);

    const auto bell = cache.audioClip("sounds/bell.wav");
    EXPECT_EQ(bell->name(), "bell");
    EXPECT_EQ(bell->samples(), (std::vector<std::int16_t>{1, 2}));
    EXPECT_EQ(cache.size(), 2u);

    // Served from memory now: the file is no longer read.
    fs::remove(quest / "pics" / "door.png");
    EXPECT_EQ(cache.texture("pics/door.png"), door);

    // With the memory emptied the cache has to go back to the disk, where the door was removed
    // above.
    cache.clear();
    EXPECT_THROW(cache.texture("pics/door.png"), zq::ContentError);
}

TEST_F(AssetCacheTest, RefusesPathsOutsideTheFolder)
{
    // The first two links lead out of the quest, one as a folder on the way and one as the file
    // itself. The third stays inside and must load.
    fs::create_directory_symlink(base, quest / "up");
    fs::create_symlink(base / "secret.png", quest / "pics" / "innocent.png");
    fs::create_symlink(quest / "pics" / "door.png", quest / "alias.png");

    zq::AssetCache cache(quest);
    struct Case
    {
        std::string path;
        const char* message;
    };
    // A '..' step is refused even where it would end inside the folder, as in
    // "pics/../pics/door.png", and a backslash counts as a separator too. The NUL case gives its
    // length, 13 + 1 + 4 = 18, since the string would otherwise end at the NUL and be the good
    // path "pics/door.png".
    const Case cases[] = {
        {(base / "secret.png").string(), "asset path must be relative to the quest folder"},
        {"/etc/hostname", "asset path must be relative to the quest folder"},
        {"../secret.png", "asset path must not contain '..'"},
        {"pics/../../secret.png", "asset path must not contain '..'"},
        {"pics/../pics/door.png", "asset path must not contain '..'"},
        {"pics\\..\\..\\secret.png", "asset path must not contain '..'"},
        {"up/secret.png", "asset path leads outside the quest folder through a link"},
        {"pics/innocent.png", "asset path leads outside the quest folder through a link"},
        {"", "empty asset path"},
        {std::string("pics/door.png\0.wav", 18), "asset path contains a NUL character"},
        {"pics/none.png", "file not found"},
        {"pics/dor.png", "file not found (did you mean 'pics/door.png'?)"},
        {"pics/Door.png", "file not found (did you mean 'pics/door.png'?)"},
        {"pics", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(refusal(cache, c.path), c.message);
    }
    // ".." inside a name is no parent step, and a link that stays inside is fine.
    EXPECT_EQ(refusal(cache, "alias.png"), "<loaded>");
    zq::Texture("dots", 1, 1, {0, 0, 0, 255}).savePng(quest / "pics" / "a..b.png");
    EXPECT_EQ(refusal(cache, "pics/a..b.png"), "<loaded>");
    // The alias and the dotted name; none of the refused paths left an entry.
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(AssetCacheTest, BadAssetErrorNamesTheFile)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache reads it.
    std::ofstream(quest / "pics" / "broken.png") << "not a picture";
    zq::AssetCache cache(quest);
    try {
        cache.texture("pics/broken.png");
        FAIL() << "loaded a broken file";
    } catch (const zq::ContentError& e) {
        EXPECT_EQ(fs::path(e.problems().at(0).pos.file).filename(), "broken.png");
        EXPECT_EQ(e.problems().at(0).message, "not a PNG, JPEG or GIF picture");
    }
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_THROW(zq::AssetCache(base / "no-such-quest"), zq::ContentError);
}

TEST_F(AssetCacheTest, PicturesDecodeOnFirstReadUnlessVerified)
{
    writeDamagedPng(quest / "pics" / "damaged.png");

    zq::AssetCache cache(quest);
    const auto door = cache.texture("pics/door.png");
    EXPECT_FALSE(door->decoded());
    const auto damaged = cache.texture("pics/damaged.png");
    // The width comes from the header, so it is known although the data cannot be decoded.
    EXPECT_EQ(damaged->width(), 4);
    // The error comes out of pixels(), long after the load, and must still name the file.
    try {
        damaged->pixels();
        FAIL() << "decoded damaged data";
    } catch (const zq::ContentError& e) {
        EXPECT_EQ(fs::path(e.problems().at(0).pos.file).filename(), "damaged.png");
        EXPECT_NE(e.problems().at(0).message.find("PNG:"), std::string::npos) << e.problems().at(0).message;
    }

    zq::AssetCache verified(quest, zq::AssetCache::Pictures::Verified);
    EXPECT_FALSE(verified.texture("pics/door.png")->decoded()); // checked, then dropped again
    EXPECT_NE(refusal(verified, "pics/damaged.png").find("PNG:"), std::string::npos);
    // Just the door: a picture that fails its check is not kept.
    EXPECT_EQ(verified.size(), 1u);
}

TEST(AssetCacheCheck, CheckQuestReportsPicturesThatDoNotDecode)
{
    zq::Engine engine;
    engine.log().setSink(nullptr);
    zq::scenetest::registerSceneTestTypes(engine.registry());
    // The layout of this text matters: the 2:81 expected below is the second line and the column
    // of the quote that opens "pictures/damaged.png", indent included.
    zq::scenetest::TempQuest q(R"({"objects": [
        {"name": "A", "components": [{"type": "QuizStep", "fields": {"picture": "pictures/damaged.png"}}]},
        {"name": "B", "components": [{"type": "QuizStep", "fields": {"picture": "pictures/sign.png"}}]}]})");
    // Written once the quest exists, as its pictures folder must be there to take the file.
    writeDamagedPng(q.dir / "pictures" / "damaged.png");

    const auto problems = zq::checkQuest(q.dir, engine);
    ASSERT_EQ(problems.size(), 1u);
    const std::string all = problems[0].str();
    EXPECT_NE(all.find("scenes/Main.json:2:81: /A: QuizStep.picture: cannot load picture 'pictures/damaged.png': PNG:"),
              std::string::npos)
        << all;
}
