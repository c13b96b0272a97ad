// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-embed-icon: turns the built icon PNG into a C++ source holding its RGB pixels, so
// that the window can show the icon without reading a file or decoding a PNG at run time.
//   climate-embed-icon ICON.png OUTPUT.cpp

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: climate-embed-icon ICON.png OUTPUT.cpp\n", stderr);
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, argv[1]) == 0) {
        std::fprintf(stderr, "climate-embed-icon: %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "climate-embed-icon: %s: %s\n", argv[1], image.message);
        return 1;
    }
    std::string source = "// Generated at build time from the program's icon.\n"
                         "#include \"window/built_icon.h\"\n\n"
                         "namespace {\nconst unsigned char iconRgb[] = {";
    for (size_t i = 0; i < rgb.size(); ++i) {
        source += (i % 12 == 0 ? "\n    " : " ") + std::to_string(rgb[i]) + ",";
    }
    source += "\n};\n} // namespace\n\nBuiltIcon builtIcon() {\n    return {" +
              std::to_string(image.width) + ", " + std::to_string(image.height) +
              ", iconRgb};\n}\n";
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(source.data(), 1, source.size(), out) != source.size() ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "climate-embed-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
