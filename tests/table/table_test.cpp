// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-table-tests: every scenario of the table that the desktop runs, each a test named
// table.NAME, run in this one process through the window's session.
//
//   climate-table-tests [gtest options] [--table FILE] [SCENARIO...]
//
// Without SCENARIO, every scenario of the table; a SCENARIO the table lacks is an error.

#include "scenario_run.h"
#include "scenario_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ScenarioTest : public testing::Test {
  public:
    explicit ScenarioTest(const Scenario& scenario) : scenario(scenario) {}

    void TestBody() override {
        std::vector<std::string> said;
        const std::string problem = runScenarioInProcess(scenario, said);
        for (const std::string& line : said) {
            std::printf("%s\n", line.c_str());
        }
        EXPECT_EQ(problem, "");
    }

  private:
    const Scenario& scenario;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string path = CLIMATE_SCENARIO_TABLE;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--table" && i + 1 < argc) {
            path = argv[++i];
        } else {
            names.push_back(argument);
        }
    }
    static const ScenarioTable table = readScenarioTable(path);
    if (!table.problem.empty()) {
        std::fprintf(stderr, "climate-table-tests: %s\n", table.problem.c_str());
        return 2;
    }
    if (names.empty()) {
        for (const std::string& name : table.order) {
            if (table.scenarios.at(name).frontEnds.count("linux") != 0) {
                names.push_back(name);
            }
        }
    }
    for (const std::string& name : names) {
        const auto found = table.scenarios.find(name);
        if (found == table.scenarios.end() || found->second.frontEnds.count("linux") == 0) {
            std::fprintf(stderr, "climate-table-tests: no scenario '%s' for the desktop in %s\n",
                         name.c_str(), path.c_str());
            return 2;
        }
        const Scenario& scenario = found->second;
        testing::RegisterTest(
            "table", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
            [&scenario]() -> testing::Test* { return new ScenarioTest(scenario); });
    }
    return RUN_ALL_TESTS();
}
