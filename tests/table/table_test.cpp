// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-table-tests: every scenario of the table that the desktop runs, each a test named
// table.NAME, run in this one process through the window's session.
//
//   climate-table-tests [gtest options] [--table FILE] [--failures FOLDER] [SCENARIO...]
//   climate-table-tests [--table FILE] --runs
//
// Without SCENARIO, every scenario of the table; a SCENARIO the table lacks is an error. A
// failed scenario keeps its pictures in FOLDER/table.NAME. --runs prints the runs as this
// reader takes them from the table, a line a step (scenario, run, table line, the words
// separated by tabs), for the check that the engine reads the same (same_runs.py).

#include "scenario_run.h"
#include "scenario_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

class ScenarioTest : public testing::Test {
  public:
    ScenarioTest(const Scenario& scenario, std::string failureFolder)
        : scenario(scenario), failureFolder(std::move(failureFolder)) {}

    void TestBody() override {
        std::vector<std::string> said;
        const std::string problem = runScenarioInProcess(scenario, failureFolder, said);
        for (const std::string& line : said) {
            std::printf("%s\n", line.c_str());
        }
        EXPECT_EQ(problem, "");
    }

  private:
    const Scenario& scenario;
    std::string failureFolder;
};

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string path = CLIMATE_SCENARIO_TABLE;
    std::string failures;
    bool listRuns = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--table" && i + 1 < argc) {
            path = argv[++i];
        } else if (argument == "--failures" && i + 1 < argc) {
            failures = argv[++i];
        } else if (argument == "--runs") {
            listRuns = true;
        } else {
            names.push_back(argument);
        }
    }
    static const ScenarioTable table = readScenarioTable(path);
    if (!table.problem.empty()) {
        std::fprintf(stderr, "climate-table-tests: %s\n", table.problem.c_str());
        return 2;
    }
    if (listRuns) {
        for (const std::string& name : table.order) {
            const Scenario& scenario = table.scenarios.at(name);
            if (!takes(scenario.frontEnds, desktop)) {
                continue;
            }
            for (const ScenarioRunSteps& run : runsOf(scenario, desktop)) {
                for (const TableStep& step : run.steps) {
                    std::printf("%s\t%s\t%d", name.c_str(), run.label.c_str(), step.line);
                    for (const std::string& word : step.words) {
                        std::printf("\t%s", word.c_str());
                    }
                    std::printf("\n");
                }
            }
        }
        return 0;
    }
    if (names.empty()) {
        for (const std::string& name : table.order) {
            if (takes(table.scenarios.at(name).frontEnds, desktop)) {
                names.push_back(name);
            }
        }
    }
    for (const std::string& name : names) {
        const auto found = table.scenarios.find(name);
        if (found == table.scenarios.end() || !takes(found->second.frontEnds, desktop)) {
            std::fprintf(stderr, "climate-table-tests: no scenario '%s' for the desktop in %s\n",
                         name.c_str(), path.c_str());
            return 2;
        }
        const Scenario& scenario = found->second;
        const std::string folder = failures.empty() ? "" : failures + "/table." + name;
        testing::RegisterTest(
            "table", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
            [&scenario, folder]() -> testing::Test* { return new ScenarioTest(scenario, folder); });
    }
    return RUN_ALL_TESTS();
}
