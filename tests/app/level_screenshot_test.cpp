// The level screen as a player sees it: a software-rendered screenshot of a level in play, after the
// start banner has gone, shows the moves counter, the score with its star bar, and the target panel.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace Brisvale::Tests {
namespace {

// The image helpers exist only where the desktop game is built to take the screenshot.
#ifdef BRISVALE_APP
struct Pixel {
    int r, g, b;
};

// The screenshot's own format: a PNG of 8-bit RGBA rows, each with filter 0, in stored deflate blocks.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    Pixel At(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    int Count(int x0, int x1, int y0, int y1, const std::function<bool(Pixel)>& test) const {
        int found = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) found += test(At(x, y));
        return found;
    }
};

std::uint32_t BigEndian(const std::string& bytes, size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

bool Decode(const std::string& file, Screenshot& shot) {
    std::string zlib;
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t length = BigEndian(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") {
            shot.width = static_cast<int>(BigEndian(file, at + 8));
            shot.height = static_cast<int>(BigEndian(file, at + 12));
        } else if (type == "IDAT") {
            zlib += file.substr(at + 8, length);
        }
        at += 12 + length;
    }
    std::string raw;
    for (size_t at = 2; at + 5 <= zlib.size();) {
        const bool last = zlib[at] & 1;
        if ((zlib[at] & 6) != 0) return false;  // only stored blocks
        const size_t length = std::uint8_t(zlib[at + 1]) | (std::uint8_t(zlib[at + 2]) << 8);
        raw += zlib.substr(at + 5, length);
        at += 5 + length;
        if (last) break;
    }
    const size_t stride = static_cast<size_t>(shot.width) * 4 + 1;
    if (shot.width <= 0 || raw.size() != stride * static_cast<size_t>(shot.height)) return false;
    for (int y = 0; y < shot.height; ++y)
        shot.rgba.insert(shot.rgba.end(), raw.begin() + static_cast<long>(y * stride + 1),
                         raw.begin() + static_cast<long>((y + 1) * stride));
    return true;
}

bool Ink(Pixel p) {
    return p.r + p.g + p.b < 200;
}
bool Dark(Pixel p) {
    return p.r + p.g + p.b < 300;
}
bool Saturated(Pixel p) {
    const int high = std::max({p.r, p.g, p.b});
    const int low = std::min({p.r, p.g, p.b});
    return high - low > 100;
}
#endif

TEST(LevelScreenshotTest, ALevelInPlayShowsMovesScoreStarBarAndTargets) {
#ifndef BRISVALE_APP
    GTEST_SKIP() << "the desktop game is not built here";
#else
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("brisvale_level_shot_" + std::to_string(getpid()) + ".png");
    // Level 2 collects red and green pieces in 25 moves; 420 frames are 7 s, past the start banner.
    const std::string command = std::string("SDL_VIDEODRIVER=dummy \"") + BRISVALE_APP +
                                "\" --level 2 --seed 3 --frames 420 --screenshot \"" + file.string() +
                                "\" --resources \"" + BRISVALE_RESOURCE_DIR + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    Screenshot shot;
    ASSERT_TRUE(Decode(bytes.str(), shot));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    // The top bar, in portrait canvas units (one pixel each): moves on the left, the score and its bar
    // in the middle, the targets on the right.
    EXPECT_GT(shot.Count(30, 140, 75, 125, Ink), 300) << "the moves left, in large digits";
    EXPECT_GT(shot.Count(190, 310, 55, 105, Ink), 200) << "the score";
    EXPECT_GT(shot.Count(150, 350, 122, 138, Dark), 1000) << "the star bar";
    EXPECT_GT(shot.Count(360, 520, 40, 105, Saturated), 800) << "the target pictures";
    EXPECT_GT(shot.Count(360, 520, 100, 135, Ink), 200) << "what is left of each target";
#endif
}

}  // namespace
}  // namespace Brisvale::Tests
