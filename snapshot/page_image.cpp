// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_image.h"

#include <png.h>

// The indices go out as pagePixel gives them, without the mask to 0..15 that the palette readers
// below put on them.
std::vector<uint8_t> pageIndices(const SharedPage& page) {
    std::vector<uint8_t> bytes(std::size_t{screenWidth} * screenHeight);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            bytes[y * screenWidth + x] = pagePixel(page, x, y);
        }
    }
    return bytes;
}

std::vector<uint8_t> pageRgb(const SharedPage& page) {
    return regionRgb(page, 0, 0, screenWidth, screenHeight);
}

// Nothing here clips the rectangle, so the caller has to keep it inside the page.
std::vector<uint8_t> regionRgb(const SharedPage& page, int x0, int y0, int width, int height) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
            // The mask keeps the palette index in 0..15 whatever pagePixel returns.
            const Rgb colour = page.palette[pagePixel(page, x, y) & 15];
            rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return rgb;
}

std::vector<uint8_t> iconRgb(const SharedPage& page, int size) {
    constexpr int origin = 9;
    constexpr int area = 400;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(size) * size * 3);
    for (int iy = 0; iy < size; ++iy) {
        // Each box ends where the next begins, so the boxes cover the area without gap or overlap
        // even when 400 is not a multiple of size: at size 48 the first three rows take 8, 8 and 9
        // page rows. Above size 400 some boxes would be empty and the average below would divide
        // by zero.
        const int y1 = origin + iy * area / size;
        const int y2 = origin + (iy + 1) * area / size;
        for (int ix = 0; ix < size; ++ix) {
            const int x1 = origin + ix * area / size;
            const int x2 = origin + (ix + 1) * area / size;
            long red = 0, green = 0, blue = 0;
            for (int y = y1; y < y2; ++y) {
                for (int x = x1; x < x2; ++x) {
                    const Rgb colour = page.palette[pagePixel(page, x, y) & 15];
                    red += colour.red;
                    green += colour.green;
                    blue += colour.blue;
                }
            }
            // Adding half the count rounds to the nearest value: a sum of 1000 over 64 pixels
            // gives 16, where plain division would give 15.
            const long count = static_cast<long>(y2 - y1) * (x2 - x1);
            rgb.insert(rgb.end(), {static_cast<uint8_t>((red + count / 2) / count),
                                   static_cast<uint8_t>((green + count / 2) / count),
                                   static_cast<uint8_t>((blue + count / 2) / count)});
        }
    }
    return rgb;
}

std::vector<uint8_t> pixelIconRgb(const SharedPage& page, int size) {
    constexpr int origin = 9;
    constexpr int area = 400;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(size) * size * 3);
    for (int iy = 0; iy < size; ++iy) {
        // The centre of pixel iy is (iy + 1/2) * area / size, doubled to stay in whole numbers. At
        // size 200 the first two rows read offsets 1 and 3; at size 1000 the last reads 399, still
        // inside the area.
        const int y = origin + (2 * iy + 1) * area / (2 * size);
        for (int ix = 0; ix < size; ++ix) {
            const int x = origin + (2 * ix + 1) * area / (2 * size);
            const Rgb colour = page.palette[pagePixel(page, x, y) & 15];
            rgb.insert(rgb.end(), {colour.red, colour.green, colour.blue});
        }
    }
    return rgb;
}

namespace {
// libpng calls this for each piece of output; the pointer it hands back is the vector given to
// png_set_write_fn.
void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* buffer = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    buffer->insert(buffer->end(), data, data + length);
}
} // namespace

std::vector<uint8_t> encodePng(int width, int height, const std::vector<uint8_t>& rgb,
                               const std::vector<PngText>& texts) {
    // Allocated before setjmp: a longjmp out of libpng must not skip a destructor.
    std::vector<uint8_t> encoded;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp returns 0 at first; an error inside libpng jumps back here with another value, and
    // the else branch then drops the partial file.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &encoded, appendToBuffer, nullptr);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // libpng keeps its own copy of each text.
        for (const PngText& text : texts) {
            png_text chunk{};
            chunk.compression = PNG_TEXT_COMPRESSION_NONE;
            chunk.key = const_cast<char*>(text.keyword.c_str());
            chunk.text = const_cast<char*>(text.text.c_str());
            chunk.text_length = text.text.size();
            png_set_text(png, info, &chunk, 1);
        }
        // The texts must be set by now: png_write_end gets no info and would not write later ones.
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            // Rows are packed without padding, so rgb must hold width * height * 3 bytes.
            png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
        }
        png_write_end(png, nullptr);
    } else {
        encoded.clear();
    }
    // Reached on success and failure alike, so both structures are released either way.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return encoded;
}
