// PNG encoding of RGBA images with stored deflate blocks: screenshots without a compression library.
#include "platform/png_writer.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "platform/debug_log.h"

namespace Brisvale::Platform {

namespace {

// Builds a complete PNG in memory and optionally writes it to a file. Encode checks the size,
// wraps the pixels with ZlibStored and frames header, data and end marker with PutChunk; Write
// adds the file handling. Two checksums are involved: CRC-32 over each chunk and Adler-32 over the
// unpacked scanlines. There is no shared mutable state, and the helpers rely on the checks Encode
// makes first.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A stored deflate block carries at most this many bytes (its length field is 16 bits).
constexpr std::size_t kMaxStoredBlock = 65535;

// Each entry is the CRC of one byte value, worked out bit by bit from the low end with the
// reflected polynomial. Entry 1, for example, is 0x77073096. Built at compile time, so Crc32 needs
// one lookup per byte.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// PNG and the zlib trailer want the most significant byte first: 0x00000102 goes out as 00 00 01
// 02.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Layout is length, type, data, CRC. The length counts the data alone, while the CRC covers type
// and data, which is why typeStart is taken after the length. `data` must not point into `out`, as
// the inserts may reallocate it.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    if (!data.empty()) out.insert(out.end(), data.begin(), data.end());
    PutU32(out, PngWriter::Crc32(std::span(out).subspan(typeStart)));
}

// The zlib stream of the filtered scanlines: every row gets filter type 0 (none).
std::vector<std::uint8_t> ZlibStored(int width, int height, std::span<const std::uint8_t> rgba) {
    std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // Needs exactly height * rowBytes bytes in `rgba`; Encode has checked that before calling.
        auto row = rgba.subspan(static_cast<std::size_t>(y) * rowBytes, rowBytes);
        raw.insert(raw.end(), row.begin(), row.end());
    }

    std::vector<std::uint8_t> z;
    // Each block costs 5 bytes of header; the 16 cover the last block's header, the 2 leading
    // bytes and the 4-byte checksum.
    z.reserve(raw.size() + raw.size() / kMaxStoredBlock * 5 + 16);
    z.push_back(0x78);  // deflate, 32 KiB window
    z.push_back(0x01);  // no preset dictionary, fastest; (0x78 << 8 | 0x01) is a multiple of 31
    std::size_t offset = 0;
    // A 100x200 image gives 401 * 200 = 80200 raw bytes: one block of 65535 without the final
    // flag, then one of 14665 with it.
    do {
        std::size_t len = std::min(kMaxStoredBlock, raw.size() - offset);
        bool last = offset + len == raw.size();
        z.push_back(last ? 1 : 0);
        // Length and its complement are stored low byte first, unlike the PNG fields: 14665 is
        // 0x3949 and becomes 49 39 B6 C6.
        z.push_back(static_cast<std::uint8_t>(len));
        z.push_back(static_cast<std::uint8_t>(len >> 8));
        z.push_back(static_cast<std::uint8_t>(~len));
        z.push_back(static_cast<std::uint8_t>(~len >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                 raw.begin() + static_cast<std::ptrdiff_t>(offset + len));
        offset += len;
    } while (offset < raw.size());
    PutU32(z, PngWriter::Adler32(raw));
    return z;
}

}  // namespace

// The inversion on entry undoes the one on exit, so Crc32(b, Crc32(a)) equals the CRC of a
// followed by b. Empty input returns `crc` unchanged.
std::uint32_t PngWriter::Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    std::uint32_t c = crc ^ 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t PngWriter::Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kMod = 65521;
    // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
    constexpr std::size_t kRun = 5552;
    // `a` starts at 1, so empty input gives 1. The single byte 0x61 makes both sums 98 and the
    // result 0x00620062.
    std::uint32_t a = 1, b = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t end = std::min(bytes.size(), i + kRun);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> PngWriter::Encode(int width, int height, std::span<const std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogError("PngWriter: image size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is outside 1.." + std::to_string(kMaxSide));
        return {};
    }
    // Widened before multiplying. With both sides at 8192 this is 268435456 bytes, so the IDAT
    // length still fits the 32-bit chunk field.
    std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        Debug::LogError("PngWriter: " + std::to_string(rgba.size()) + " bytes of pixels for a " +
                        std::to_string(width) + "x" + std::to_string(height) + " RGBA image (expected " +
                        std::to_string(expected) + ")");
        return {};
    }

    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);  // bits per channel
    header.push_back(6);  // colour type: RGBA
    header.push_back(0);  // compression: deflate
    header.push_back(0);  // filter method 0
    header.push_back(0);  // not interlaced

    std::vector<std::uint8_t> z = ZlibStored(width, height, rgba);
    std::vector<std::uint8_t> png(kSignature.begin(), kSignature.end());
    png.reserve(z.size() + 64);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

bool PngWriter::Write(const std::filesystem::path& path, int width, int height,
                      std::span<const std::uint8_t> rgba, std::string* error) {
    auto fail = [&](std::string text) {
        Debug::LogError(text);
        if (error) *error = std::move(text);
        return false;
    };
    std::vector<std::uint8_t> png = Encode(width, height, rgba);
    // Encoding comes before opening, so a bad image leaves an existing file at `path` untouched.
    if (png.empty()) return fail("PngWriter: nothing written to " + path.string() + ": bad image");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail("PngWriter: cannot open " + path.string() + " for writing");
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Buffered bytes may reach the disk only on close, so the stream is tested after it; a full
    // disk would otherwise pass for success.
    file.close();
    if (!file) return fail("PngWriter: writing " + path.string() + " failed");
    return true;
}

}  // namespace Brisvale::Platform
