// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/operating_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own (other runs of the tests may share the machine), removed with it.
struct Folder {
    fs::path path = fs::temp_directory_path() /
                    ("climate-whole-file-" + std::to_string(std::random_device()()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::vector<uint8_t> contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WholeFile, ReplacesWhatWasThereWithTheBytes) {
    const Folder folder;
    // A Greek name too: the path is UTF-8 on every system.
    for (const fs::path& name : {fs::path(u8"picture.png"), fs::path(u8"χάρτης.png")}) {
        const fs::path path = folder.path / name;
        std::ofstream(path, std::ios::binary) << std::string(100, 'x');
        const std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x00, 0xff};
        EXPECT_EQ(writeWholeFile(utf8(path), bytes), "");
        EXPECT_EQ(contents(path), bytes) << utf8(name);
    }
}

TEST(WholeFile, SaysWhyWhenTheFolderIsNotThere) {
    const Folder folder;
    const fs::path path = folder.path / "missing" / "picture.png";
    EXPECT_EQ(writeWholeFile(utf8(path), {1, 2, 3}), "No such file or directory");
    EXPECT_FALSE(fs::exists(path.parent_path()));
}

} // namespace
