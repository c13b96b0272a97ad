#include "page_conversion.h"

#include <bit>
#include <cstring>

uint32_t windowPixel(const Rgb& colour, const ChannelLayout& layout) {
    return uint32_t{colour.red} << layout.redShift | uint32_t{colour.green} << layout.greenShift |
           uint32_t{colour.blue} << layout.blueShift | layout.alphaMask;
}

std::unique_ptr<PixelPairTable> makePixelPairTable(const std::array<Rgb, 16>& palette,
                                                   const ChannelLayout& layout) {
    auto table = std::make_unique<PixelPairTable>();
    std::array<uint64_t, 16> pixel{};
    for (int i = 0; i < 16; ++i) {
        pixel[i] = windowPixel(palette[i], layout);
    }
    for (int chunk = 0; chunk < 65536; ++chunk) {
        const uint64_t first = pixel[chunk & 15];
        const uint64_t second = pixel[(chunk >> 8) & 15];
        // One 8-byte store puts the first pixel at the lower address.
        table->pairs[chunk] = std::endian::native == std::endian::little ? first | second << 32
                                                                         : first << 32 | second;
    }
    return table;
}

void convertPage(const SharedPage& page, int rows, const PixelPairTable& table, void* pixels,
                 std::ptrdiff_t pitch) {
    const uint64_t* pairs = table.pairs.data();
    auto* row = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < rows; ++y, row += pitch) {
        const std::atomic<uint64_t>* words = &page.pixels[y * wordsPerRow];
        unsigned char* out = row;
        for (int w = 0; w < wordsPerRow; ++w, out += 32) {
            const uint64_t word = words[w].load(std::memory_order_relaxed);
            const uint64_t p0 = pairs[word & 0xFFFF];
            const uint64_t p1 = pairs[(word >> 16) & 0xFFFF];
            const uint64_t p2 = pairs[(word >> 32) & 0xFFFF];
            const uint64_t p3 = pairs[word >> 48];
            std::memcpy(out, &p0, 8);
            std::memcpy(out + 8, &p1, 8);
            std::memcpy(out + 16, &p2, 8);
            std::memcpy(out + 24, &p3, 8);
        }
    }
}
