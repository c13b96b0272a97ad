// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scenario table (tests/scenarios/scenarios.txt) read as its engine reads it: scenarios,
// their steps, a table of cases, and the front ends that take each step or row.

#include <map>
#include <set>
#include <string>
#include <vector>

struct TableStep {
    std::vector<std::string> words; // the step's name, then its arguments
    int line = 0;
};

// One run of a scenario from its start on: one a case row, or the whole scenario when its
// steps come before the table of cases.
struct ScenarioRunSteps {
    std::string label;
    std::vector<TableStep> steps;
};

struct Scenario {
    std::string name;
    std::set<std::string> frontEnds;
    int line = 0;
    struct Filtered {
        std::set<std::string> frontEnds; // empty: every front end
        std::vector<std::string> words;
        int line = 0;
    };
    std::vector<Filtered> steps;
    std::vector<std::string> columns; // empty: no table of cases
    std::vector<Filtered> rows;
    std::vector<Filtered> body;
};

struct ScenarioTable {
    std::map<std::string, Scenario> scenarios;
    std::vector<std::string> order; // names as the table has them
    std::string problem;            // why the table could not be read; empty when it could
};

// The desktop's run in one process: the window's session, which takes every step and row the
// Linux window takes, and those marked for the desktop alone.
inline const std::string desktop = "desktop";
// Whether `frontEnd` takes what `frontEnds` name.
bool takes(const std::set<std::string>& frontEnds, const std::string& frontEnd);

ScenarioTable readScenarioTable(const std::string& path);
// The runs that `frontEnd` makes of the scenario, with each row's values in place of $COLUMN.
std::vector<ScenarioRunSteps> runsOf(const Scenario& scenario, const std::string& frontEnd);
// The words of a step as the table writes them: split at blanks, quotes kept together,
// backslashes left alone (they are climate-snapshot's).
std::vector<std::string> splitWords(const std::string& text);
