// PNG encoding of RGBA images with stored deflate blocks: screenshots without a compression library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Brisvale::Platform {

class PngWriter {
public:
    // `rgba` holds width * height pixels of 4 bytes, rows from the top. A size that does not match,
    // a side of 0 or one above kMaxSide gives an empty result and one logged error.
    static std::vector<std::uint8_t> Encode(int width, int height, std::span<const std::uint8_t> rgba);

    // Encodes and writes the file; false with `error` set (and logged) when either step fails.
    static bool Write(const std::filesystem::path& path, int width, int height,
                      std::span<const std::uint8_t> rgba, std::string* error = nullptr);

    // CRC-32 as PNG chunks use it (ISO 3309); `crc` continues an earlier run.
    static std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
    // The zlib stream checksum over uncompressed data.
    static std::uint32_t Adler32(std::span<const std::uint8_t> bytes);

    static constexpr int kMaxSide = 8192;
};

}  // namespace Brisvale::Platform
