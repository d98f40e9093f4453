/*
 * Packs real files from a temporary folder into one block of bytes, lists and unpacks it, and
 * compares what lands on disk with what was written. Malformed packs are built byte by byte
 * instead, which also pins down the format. Unpacking has to check the whole pack before it
 * creates anything, so the refusal cases look for an absent output folder as well as an exception.
 * Each test works in its own folder and removes it at the end.
 */
#include "platform/scenefiles/QuestPack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using namespace zq;

namespace {

std::filesystem::path tempFolder()
{
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string;
    // it then holds the path of the new folder.
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-pack-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

void write(const std::filesystem::path& f, const std::string& text)
{
    std::filesystem::create_directories(f.parent_path());
    std::ofstream(f, std::ios::binary) << text;
}

std::string read(const std::filesystem::path& f)
{
    // A missing file reads as an empty string, so a check on an empty file has to test for its
    // existence separately.
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One file "NAME" of the given bytes, packed by hand.
std::vector<char> handPacked(const std::string& name, const std::string& bytes, std::size_t cut = 0)
{
    // Layout: an 8-byte header, the name length in 4 bytes, the name, the data size in 8 bytes,
    // the data. Both numbers are little-endian. "ok.txt" with "fine" takes 8 + 4 + 6 + 8 + 4 = 30
    // bytes.
    std::string s = "ZQPACK1\n";
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((name.size() >> (8 * i)) & 0xff);
    s += name;
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((bytes.size() >> (8 * i)) & 0xff);
    s += bytes;
    // The sizes are already written, so a cut of 2 leaves "fine" announced as 4 bytes with 2
    // present.
    return std::vector<char>(s.begin(), s.end() - static_cast<long>(cut));
}

} // namespace

TEST(QuestPackTest, AFolderAndExtraFilesComeBackByteForByte)
{
    const auto dir = tempFolder();
    write(dir / "quest" / "quest.json", "{\"name\": \"Квест\"}");
    // The explicit length keeps the bytes after the zero; without it the string would end after 4.
    write(dir / "quest" / "pictures" / "a.png", std::string("\x89PNG\0\r\n", 7));
    write(dir / "quest" / "resources" / "empty.json", "");
    write(dir / "font.ttf", "glyphs");
    const auto pack = QuestPack::pack(dir / "quest", "quest", {{"fonts/DejaVuSans.ttf", dir / "font.ttf"}});
    const auto listed = QuestPack::list(pack);
    ASSERT_EQ(listed.size(), 4u);
    // The folder's files come in path order, not the order written above. Extra files follow them:
    // "fonts/" would otherwise sort before "quest/".
    EXPECT_EQ(listed[0].first, "quest/pictures/a.png");
    EXPECT_EQ(listed[3].first, "fonts/DejaVuSans.ttf");

    QuestPack::unpack(pack, dir / "out");
    EXPECT_EQ(read(dir / "out" / "quest" / "quest.json"), "{\"name\": \"Квест\"}");
    EXPECT_EQ(read(dir / "out" / "quest" / "pictures" / "a.png"), std::string("\x89PNG\0\r\n", 7));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out" / "quest" / "resources" / "empty.json"));
    EXPECT_EQ(read(dir / "out" / "fonts" / "DejaVuSans.ttf"), "glyphs");
    std::filesystem::remove_all(dir);
}

// A pack comes from a web host: nothing it names may land outside the folder it is unpacked in,
// and a damaged one writes nothing at all.
TEST(QuestPackTest, PathsOutsideTheFolderAndDamagedPacksAreRefusedBeforeAnythingIsWritten)
{
    const auto dir = tempFolder();
    struct Case
    {
        const char* what;
        std::vector<char> pack;
    };
    std::vector<char> twoFiles = handPacked("ok.txt", "fine");
    const auto bad = handPacked("../escape.txt", "x");
    // Skipping the second pack's 8-byte header makes its entry follow the first one, so a valid
    // file precedes the bad path.
    twoFiles.insert(twoFiles.end(), bad.begin() + 8, bad.end());
    for (const Case& c : {Case{"parent", handPacked("../escape.txt", "x")},
                          Case{"absolute", handPacked("/tmp/escape.txt", "x")},
                          Case{"inner parent", handPacked("quest/../../escape.txt", "x")},
                          Case{"backslash", handPacked("quest\\..\\x", "x")}, Case{"empty part", handPacked("a//b", "x")},
                          Case{"dot", handPacked("./a", "x")}, Case{"cut short", handPacked("ok.txt", "fine", 2)},
                          Case{"not a pack", std::vector<char>{'P', 'K'}}, Case{"good, then bad", twoFiles}}) {
        SCOPED_TRACE(c.what);
        const auto out = dir / "out";
        EXPECT_THROW(QuestPack::unpack(c.pack, out), std::runtime_error);
        EXPECT_FALSE(std::filesystem::exists(out));
        // Both "../escape.txt" and "quest/../../escape.txt" would land here when resolved from the
        // output folder.
        EXPECT_FALSE(std::filesystem::exists(dir / "escape.txt"));
    }
    std::filesystem::remove_all(dir);
}
