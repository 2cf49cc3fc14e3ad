/*
 * Encodes small images and takes the resulting PNG apart again with a reader of its own, so the
 * encoder is not checked against itself alone. Chunks splits the file, InflateStored unpacks the
 * image data, and the rows are compared with the input. The checksum functions are first held
 * against published values, because the later tests use them to check chunks and streams. The last
 * tests cover refused sizes and writing to disk.
 */
#include "platform/png_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/debug_log.h"
#include "scratch_folder.h"

using namespace Brisvale::Platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads four bytes with the highest first, the order PNG uses for lengths and checksums and zlib
// for its closing checksum.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 |
           b[at + 3];
}

// One PNG chunk without its length, which is the size of data.
struct Chunk {
    std::string type;
    Bytes data;
    std::uint32_t crc;
};

// Starts after the 8-byte signature. Each chunk takes 12 bytes besides its data: 4 for the length,
// 4 for the type and 4 for the CRC. An empty chunk therefore still moves the position on.
std::vector<Chunk> Chunks(const Bytes& png) {
    std::vector<Chunk> chunks;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = U32(png, at);
        Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
                Bytes(png.begin() + at + 8, png.begin() + at + 8 + length), U32(png, at + 8 + length)};
        chunks.push_back(c);
        at += 12 + length;
    }
    return chunks;
}

// Reads a zlib stream made only of stored blocks, checking every field on the way.
Bytes InflateStored(const Bytes& z) {
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
    EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
    Bytes out;
    std::size_t at = 2;
    bool last = false;
    while (!last) {
        last = z[at] & 1;
        EXPECT_EQ((z[at] >> 1) & 3, 0) << "stored block";
        // Unlike the PNG fields, these lengths have their low byte first. The second is the first
        // with all bits flipped, so 5 goes with 0xFFFA.
        unsigned len = z[at + 1] | z[at + 2] << 8, nlen = z[at + 3] | z[at + 4] << 8;
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        out.insert(out.end(), z.begin() + at + 5, z.begin() + at + 5 + len);
        at += 5 + len;
    }
    // The checksum covers the unpacked bytes, not the block headers, and must be the last four
    // bytes of the stream.
    EXPECT_EQ(U32(z, at), PngWriter::Adler32(out));
    EXPECT_EQ(at + 4, z.size());
    return out;
}

Bytes Gradient(int w, int h) {
    Bytes rgba(std::size_t(w) * h * 4);
    // The value is cut to 8 bits. The i / 4 part shifts the pattern from pixel to pixel, so that
    // swapped or misplaced rows show up in the comparison.
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 7 + i / 4);
    return rgba;
}

TEST(PngWriter, ChecksumsMatchTheirStandardCheckValues) {
    std::string digits = "123456789", word = "Wikipedia";
    EXPECT_EQ(PngWriter::Crc32({reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()}),
              0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32({reinterpret_cast<const std::uint8_t*>(word.data()), word.size()}),
              0x11E60398u);
    // Long enough that the sums must be reduced on the way (zlib gives 0x149A302C).
    Bytes ones(100000, 0xFF);
    EXPECT_EQ(PngWriter::Adler32(ones), 0x149A302Cu);
    // A CRC continued over two parts equals the CRC of the whole.
    auto all = PngWriter::Crc32({reinterpret_cast<const std::uint8_t*>(digits.data()), 9});
    // The CRC of "1234" is passed as the starting value for "56789". This lets the type and data
    // of a chunk be summed without first joining them.
    auto first = PngWriter::Crc32({reinterpret_cast<const std::uint8_t*>(digits.data()), 4});
    EXPECT_EQ(PngWriter::Crc32({reinterpret_cast<const std::uint8_t*>(digits.data()) + 4, 5}, first), all);
}

TEST(PngWriter, OnePixelImageHasTheKnownBytes) {
    Bytes png = PngWriter::Encode(1, 1, Bytes{255, 0, 0, 255});
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    auto chunks = Chunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0}));
    // Reference values computed with zlib.crc32 over the chunk type and data.
    EXPECT_EQ(chunks[0].crc, 0x1F15C489u);
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[1].data, (Bytes{0x78, 0x01, 0x01, 0x05, 0x00, 0xFA, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xFF,
                                     0x05, 0x00, 0x01, 0xFF}));
    EXPECT_EQ(chunks[1].crc, 0xFA5C88D1u);
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());
    EXPECT_EQ(chunks[2].crc, 0xAE426082u);
    // The signature, then three chunks of 12 bytes plus their data: 13, 16 and 0 bytes.
    EXPECT_EQ(png.size(), 8u + 25 + 28 + 12);
}

TEST(PngWriter, LargeImageSplitsIntoStoredBlocksThatDecodeToTheRows) {
    const int w = 200, h = 100;  // 80,100 filtered bytes: two stored blocks
    Bytes rgba = Gradient(w, h);
    Bytes png = PngWriter::Encode(w, h, rgba);
    auto chunks = Chunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    // Width and height are the first two fields of the header chunk, four bytes each.
    EXPECT_EQ(U32(chunks[0].data, 0), std::uint32_t(w));
    EXPECT_EQ(U32(chunks[0].data, 4), std::uint32_t(h));
    for (const Chunk& c : chunks) {
        // A chunk's CRC covers its type and data but not its length, so the two are joined here
        // before summing.
        Bytes typed(c.type.begin(), c.type.end());
        typed.insert(typed.end(), c.data.begin(), c.data.end());
        EXPECT_EQ(c.crc, PngWriter::Crc32(typed)) << c.type;
    }
    Bytes raw = InflateStored(chunks[1].data);
    // Every row has one filter byte before its pixels: 100 * (200 * 4 + 1) = 80,100. A stored
    // block's 16-bit length ends at 65,535, so one block cannot hold them.
    ASSERT_EQ(raw.size(), std::size_t(h) * (w * 4 + 1));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &raw[std::size_t(y) * (w * 4 + 1)];
        EXPECT_EQ(row[0], 0) << "filter of row " << y;
        ASSERT_TRUE(std::equal(row + 1, row + 1 + w * 4, rgba.begin() + std::ptrdiff_t(y) * w * 4))
            << "row " << y;
    }
}

TEST(PngWriter, BadImagesGiveNothingAndSaySo) {
    // 2 by 2 pixels need 16 bytes, and 15 are given. The 0 by 5 image has exactly the 0 bytes it
    // needs, so only the check of the sides can refuse it. The oversized one has too few bytes as
    // well, yet the message must be about its side.
    struct Case {
        int w, h;
        std::size_t bytes;
        const char* said;
    } cases[] = {
        {2, 2, 15, "expected 16"},
        {0, 5, 0, "outside"},
        {-1, 1, 0, "outside"},
        {PngWriter::kMaxSide + 1, 1, 0, "outside"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_TRUE(PngWriter::Encode(c.w, c.h, Bytes(c.bytes)).empty()) << c.w << "x" << c.h;
        EXPECT_TRUE(log.ContainsError(c.said)) << c.w << "x" << c.h;
    }
}

TEST(PngWriter, WriteReportsAFolderThatIsNotThere) {
    Brisvale::Testing::ScratchFolder folder;
    LogCapture log;
    std::string error;
    // The missing folder is not created. The reason goes both to the caller's string and to the
    // log, and the string may be left out, as the second write does.
    EXPECT_FALSE(PngWriter::Write(folder / "missing/shot.png", 1, 1, Bytes{1, 2, 3, 4}, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    EXPECT_TRUE(log.ContainsError("cannot open"));

    EXPECT_TRUE(PngWriter::Write(folder / "shot.png", 1, 1, Bytes{255, 0, 0, 255}));
    std::string written = Brisvale::Testing::ScratchFolder::Read(folder / "shot.png");
    EXPECT_EQ(Bytes(written.begin(), written.end()), PngWriter::Encode(1, 1, Bytes{255, 0, 0, 255}));
}

}  // namespace
