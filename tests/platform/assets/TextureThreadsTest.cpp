// A picture's first read from several threads at once. Apart from TextureTest, whose cases run in
// the browser build's tests too, where there are no threads.

#include "platform/assets/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

using zq::Texture;

namespace {

namespace fs = std::filesystem;

TEST(TextureTest, ConcurrentFirstReadsShareOneDecode)
{
    std::vector<std::uint8_t> px(std::size_t(300) * 200 * 4);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = std::uint8_t(i * 7 + i / 1200);
    const Texture original("gradient", 300, 200, px);
    const fs::path file =
        fs::temp_directory_path() / ("zq-texture-threads-" + std::to_string(std::random_device{}()) + ".png");
    original.savePng(file);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    fs::remove(file);

    const Texture t = Texture::decode(png, "shared.png");
    std::vector<const std::vector<std::uint8_t>*> seen(8);
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] { seen[i] = &t.pixels(); });
    }
    for (const auto* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(*seen[0], original.pixels());
}

} // namespace
