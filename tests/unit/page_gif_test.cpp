// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "snapshot/page_gif.h"

#include "snapshot/page_image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Frame {
    int left, top, width, height;
    int delay;
};

struct Reading {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Returns fewer bytes than asked for once the buffer runs out, down to 0. Giflib takes a short
// count as a failed read, so a truncated file fails the decoding instead of reading past the
// vector.
int readFromBuffer(GifFileType* file, GifByteType* data, int length) {
    auto* reading = static_cast<Reading*>(file->UserData);
    const size_t left = reading->bytes->size() - reading->at;
    const size_t taken = std::min(left, static_cast<size_t>(length));
    std::memcpy(data, reading->bytes->data() + reading->at, taken);
    reading->at += taken;
    return static_cast<int>(taken);
}

// A sink that keeps the file's bytes.
GifSink into(std::vector<uint8_t>& bytes) {
    return [&bytes](const uint8_t* data, size_t length) {
        bytes.insert(bytes.end(), data, data + length);
        return true;
    };
}

// The frames of a GIF file as giflib reads them back.
std::vector<Frame> framesOf(const std::vector<uint8_t>& bytes) {
    Reading reading{&bytes};
    int error = 0;
    GifFileType* file = DGifOpen(&reading, readFromBuffer, &error);
    EXPECT_NE(file, nullptr);
    std::vector<Frame> frames;
    if (file == nullptr) {
        return frames;
    }
    EXPECT_EQ(DGifSlurp(file), GIF_OK);
    EXPECT_EQ(file->SColorMap->ColorCount, 16);
    for (int i = 0; i < file->ImageCount; ++i) {
        const GifImageDesc& place = file->SavedImages[i].ImageDesc;
        GraphicsControlBlock control{};
        // Fails for an image without a graphics control block, so each frame must carry a delay of
        // its own.
        EXPECT_EQ(DGifSavedExtensionToGCB(file, i, &control), GIF_OK);
        frames.push_back({place.Left, place.Top, place.Width, place.Height, control.DelayTime});
    }
    // Closing frees SavedImages, so the numbers are copied out first.
    DGifCloseFile(file, &error);
    return frames;
}

TEST(PageGif, EachFrameHoldsOnlyTheRectangleThatChanged) {
    const auto page = std::make_unique<ScreenPage>();
    GifRecording gif;
    std::vector<uint8_t> bytes;
    startGif(gif, page->shared, 10, 300, into(bytes));
    putPagePixel(*page, 100, 50, 4);
    addGifFrame(gif, page->shared);
    putPagePixel(*page, 20, 400, 7);
    putPagePixel(*page, 630, 30, 7);
    addGifFrame(gif, page->shared);
    putPagePixel(*page, 639, 479, 15);
    ASSERT_TRUE(finishGif(gif, page->shared));
    const std::vector<Frame> frames = framesOf(bytes);
    ASSERT_EQ(frames.size(), 4u);
    const Frame expected[] = {
        {0, 0, 640, 480, 10}, {100, 50, 1, 1, 10}, {20, 30, 611, 371, 10}, {639, 479, 1, 1, 300}};
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].left, expected[i].left) << i;
        EXPECT_EQ(frames[i].top, expected[i].top) << i;
        EXPECT_EQ(frames[i].width, expected[i].width) << i;
        EXPECT_EQ(frames[i].height, expected[i].height) << i;
        EXPECT_EQ(frames[i].delay, expected[i].delay) << i;
    }
}

// The pictures the frames add up to, one after each frame, from the file as giflib reads it.
std::vector<std::vector<uint8_t>> picturesOf(const std::vector<uint8_t>& bytes) {
    Reading reading{&bytes};
    int error = 0;
    GifFileType* file = DGifOpen(&reading, readFromBuffer, &error);
    std::vector<std::vector<uint8_t>> pictures;
    if (file == nullptr || DGifSlurp(file) != GIF_OK) {
        ADD_FAILURE() << "unreadable";
        return pictures;
    }
    std::vector<uint8_t> canvas(static_cast<size_t>(screenWidth) * screenHeight);
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        const GifImageDesc& place = image.ImageDesc;
        for (int y = 0; y < place.Height; ++y) {
            std::memcpy(&canvas[static_cast<size_t>(place.Top + y) * screenWidth + place.Left],
                        image.RasterBits + static_cast<size_t>(y) * place.Width,
                        static_cast<size_t>(place.Width));
        }
        pictures.push_back(canvas);
    }
    DGifCloseFile(file, &error);
    return pictures;
}

// Each frame unpacks only the page words that changed; what the frames add up to is every
// page taken, alike pages merged: changes within a word, on both edges of words, across the
// whole width, and changes that go back to an earlier picture.
TEST(PageGif, TheFramesAddUpToEveryPageTaken) {
    const auto page = std::make_unique<ScreenPage>();
    GifRecording gif;
    std::vector<uint8_t> bytes;
    std::vector<std::vector<uint8_t>> expected{pageIndices(page->shared)};
    const auto take = [&](bool last) {
        if (pageIndices(page->shared) != expected.back()) {
            expected.push_back(pageIndices(page->shared));
        }
        if (last) {
            ASSERT_TRUE(finishGif(gif, page->shared));
        } else {
            addGifFrame(gif, page->shared);
        }
    };
    startGif(gif, page->shared, 10, 300, into(bytes));
    const struct {
        int x, y;
        uint8_t colour;
    } edits[] = {{8, 0, 1},   {15, 0, 2},    {639, 479, 3}, {0, 479, 4},   {8, 0, 0},
                 {15, 0, 0},  {300, 200, 5}, {301, 200, 5}, {300, 200, 0}, {301, 200, 0},
                 {100, 7, 9}, {100, 7, 9},   {7, 100, 12},  {632, 100, 13}};
    for (const auto& edit : edits) {
        putPagePixel(*page, edit.x, edit.y, edit.colour);
        take(false);
    }
    fillPageRectangle(*page, 0, 10, screenWidth - 1, 20, 6);
    take(false);
    fillPageRectangle(*page, 3, 12, 600, 13, 6); // no change at all
    take(false);
    fillPageRectangle(*page, 0, 10, screenWidth - 1, 20, 0); // back to the picture before
    take(true);

    const std::vector<std::vector<uint8_t>> pictures = picturesOf(bytes);
    ASSERT_EQ(pictures.size(), expected.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_TRUE(pictures[i] == expected[i]) << "frame " << i;
    }
}

// A frame like the one before only lengthens it; a last page like the newest frame makes that
// frame the last one, held in place of its own time.
TEST(PageGif, AlikeFramesMergeAndTheLastIsHeld) {
    const auto page = std::make_unique<ScreenPage>();
    GifRecording gif;
    std::vector<uint8_t> bytes;
    startGif(gif, page->shared, 10, 300, into(bytes));
    addGifFrame(gif, page->shared);
    putPagePixel(*page, 5, 5, 2);
    addGifFrame(gif, page->shared);
    addGifFrame(gif, page->shared);
    addGifFrame(gif, page->shared);
    ASSERT_TRUE(finishGif(gif, page->shared));
    const std::vector<Frame> frames = framesOf(bytes);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].delay, 20);
    EXPECT_EQ(frames[1].delay, 320);
    EXPECT_EQ(frames[1].width, 1);
}

TEST(PageGif, AnUnchangedRunIsOneHeldFrameAndDelaysStopAtTheLongest) {
    const auto page = std::make_unique<ScreenPage>();
    GifRecording gif;
    std::vector<uint8_t> bytes;
    startGif(gif, page->shared, 30000, 30000, into(bytes));
    addGifFrame(gif, page->shared);
    addGifFrame(gif, page->shared);
    ASSERT_TRUE(finishGif(gif, page->shared));
    const std::vector<Frame> frames = framesOf(bytes);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].delay, longestGifDelay);

    GifRecording never;
    EXPECT_FALSE(finishGif(never, page->shared));
}

// The file reaches the sink as the frames come, a frame behind the page (it waits to see
// whether the next one is alike); a sink that stops taking bytes fails the recording.
TEST(PageGif, TheFileGoesToTheSinkAsItIsMadeAndASinkFailureFailsIt) {
    const auto page = std::make_unique<ScreenPage>();
    GifRecording gif;
    std::vector<uint8_t> bytes;
    startGif(gif, page->shared, 10, 300, into(bytes));
    const size_t header = bytes.size();
    EXPECT_GT(header, 0u);
    putPagePixel(*page, 1, 1, 3);
    addGifFrame(gif, page->shared);
    const size_t oneFrame = bytes.size();
    EXPECT_GT(oneFrame, header);
    putPagePixel(*page, 2, 2, 3);
    addGifFrame(gif, page->shared);
    EXPECT_GT(bytes.size(), oneFrame);
    ASSERT_TRUE(finishGif(gif, page->shared));
    EXPECT_EQ(framesOf(bytes).size(), 3u);

    for (const size_t room : {size_t{0}, header, oneFrame}) {
        SCOPED_TRACE(room);
        const auto fresh = std::make_unique<ScreenPage>();
        size_t taken = 0;
        GifRecording failing;
        startGif(failing, fresh->shared, 10, 300, [&](const uint8_t*, size_t length) {
            taken += length;
            return taken <= room;
        });
        putPagePixel(*fresh, 1, 1, 3);
        addGifFrame(failing, fresh->shared);
        putPagePixel(*fresh, 2, 2, 3);
        addGifFrame(failing, fresh->shared);
        EXPECT_FALSE(finishGif(failing, fresh->shared));
    }
}

} // namespace
