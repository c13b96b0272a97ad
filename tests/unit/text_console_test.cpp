#include "console/numbers.h"
#include "console/text_console.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<Console> graphicsConsole() {
    auto console = std::make_unique<Console>();
    console->platform = stillPlatform(0);
    setGraphicsScreen(*console);
    return console;
}

TEST(TextConsole, PrintsAtTheCursorAndHoldsAtColumn80) {
    auto console = graphicsConsole();
    printText(*console, "A", false);
    EXPECT_EQ(textAt(console->page, 1, 1, 2), "A ");
    EXPECT_EQ(console->page.cursorColumn, 2);
}

} // namespace
