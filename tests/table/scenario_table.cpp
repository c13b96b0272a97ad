// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario_table.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Parses a text table of scenarios and expands one scenario into the step lists that a given front
// end runs. readScenarioTable sorts each line into a header, a column line, a row or a step, and
// stops at the first problem, which it leaves in the table's `problem`. runsOf then works on a
// parsed scenario: it drops lines filtered to other front ends and puts each row's values into the
// body steps. It indexes row values by column without checking, so it depends on the width check
// made while reading.
const std::set<std::string> allFrontEnds = {"desktop", "linux", "wine"};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first])) {
        ++first;
    }
    while (last > first && isBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// Counts leading blank characters, a tab as one, so lines compared by indent must use the same
// kind of blanks.
int indentOf(const std::string& text) {
    int indent = 0;
    while (indent < static_cast<int>(text.size()) && isBlank(text[indent])) {
        ++indent;
    }
    return indent;
}

std::set<std::string> wordSet(const std::string& text) {
    std::set<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        words.insert(word);
    }
    return words;
}

// A leading [FRONT-END ...] and the words after it.
bool frontFilter(const std::vector<std::string>& words, Scenario::Filtered& out) {
    out.words = words;
    if (words.empty() || words[0].empty() || words[0][0] != '[') {
        return true;
    }
    std::string text;
    // Splitting at blanks has cut a filter such as [linux wine] into "[linux" and "wine]", so the
    // words are joined again before matching.
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    static const std::regex filter(R"(\[([a-z ]+)\]\s*(.*)$)");
    std::smatch match;
    if (!std::regex_match(text, match, filter)) {
        return false;
    }
    out.frontEnds = wordSet(match[1]);
    for (const std::string& front : out.frontEnds) {
        if (allFrontEnds.count(front) == 0) {
            return false;
        }
    }
    out.words = splitWords(match[2]);
    // Brackets holding only blanks pass the pattern but give an empty set, which kept() would read
    // as "every front end"; they are refused here.
    return !out.frontEnds.empty();
}

} // namespace

// The rule is one-way: `desktop` also takes what is marked linux, but linux does not take what is
// marked only for desktop.
bool takes(const std::set<std::string>& frontEnds, const std::string& frontEnd) {
    return frontEnds.count(frontEnd) != 0 || (frontEnd == desktop && frontEnds.count("linux") != 0);
}

namespace {

bool kept(const Scenario::Filtered& filtered, const std::string& frontEnd) {
    return filtered.frontEnds.empty() || takes(filtered.frontEnds, frontEnd);
}

// Replaces each $NAME in one pass over the original word, so a value that itself contains $ is not
// expanded again. With CITY set to Rome, "$CITY.png" becomes "Rome.png". A name must be a column
// of the table, since at() throws std::out_of_range otherwise.
std::string substitute(const std::string& word, const std::map<std::string, std::string>& values) {
    static const std::regex variable(R"(\$([A-Z_]+))");
    std::string out;
    auto at = std::sregex_iterator(word.begin(), word.end(), variable);
    size_t last = 0;
    for (; at != std::sregex_iterator(); ++at) {
        out += word.substr(last, at->position() - last);
        out += values.at((*at)[1]);
        last = at->position() + at->length();
    }
    return out + word.substr(last);
}

} // namespace

// Quotes group blanks and may open in the middle of a word: a'b c'd gives the single word "ab cd".
// The other kind of quote inside is kept as text, and an unclosed quote runs to the end.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : text) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            // Set at the opening quote, so that '' still yields an empty word.
            inWord = true;
        } else if (isBlank(c)) {
            if (inWord) {
                words.push_back(word);
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

ScenarioTable readScenarioTable(const std::string& path) {
    ScenarioTable table;
    std::ifstream in(path);
    if (!in) {
        table.problem = path + ": cannot be read";
        return table;
    }
    static const std::regex header(R"(scenario ([a-z0-9_]+):((?: [a-z]+)+)$)");
    Scenario* current = nullptr;
    int rowIndent = 0;
    int number = 0;
    // Captures `number` by reference, so the message carries the line being read at the time of
    // the call.
    const auto fail = [&](const std::string& why) {
        table.problem = path + ":" + std::to_string(number) + ": " + why;
    };
    for (std::string text; std::getline(in, text);) {
        ++number;
        const std::string stripped = trimmed(text);
        if (stripped.empty() || stripped[0] == '#') {
            continue;
        }
        std::smatch match;
        if (std::regex_match(stripped, match, header)) {
            Scenario scenario;
            scenario.name = match[1];
            scenario.frontEnds = wordSet(match[2]);
            scenario.line = number;
            for (const std::string& front : scenario.frontEnds) {
                if (allFrontEnds.count(front) == 0) {
                    fail("unknown front end " + front);
                    return table;
                }
            }
            if (table.scenarios.count(scenario.name) != 0) {
                fail("repeated scenario " + scenario.name);
                return table;
            }
            table.order.push_back(scenario.name);
            // Points into the table, so later lines fill the stored scenario directly; only the
            // next header inserts again, and it resets the pointer.
            current = &table.scenarios[scenario.name];
            *current = scenario;
            continue;
        }
        if (current == nullptr || !isBlank(text[0])) {
            fail("a step outside a scenario");
            return table;
        }
        const std::vector<std::string> words = splitWords(stripped);
        if (words[0] == "with") {
            if (!current->columns.empty()) {
                fail("a second table in one scenario");
                return table;
            }
            current->columns.assign(words.begin() + 1, words.end());
            // The indent of the `with` line is the yardstick for telling rows from body steps
            // below it.
            rowIndent = indentOf(text);
            continue;
        }
        Scenario::Filtered filtered;
        filtered.line = number;
        if (!frontFilter(words, filtered)) {
            fail("'" + words[0] + "...' names no front ends");
            return table;
        }
        // Rows are indented deeper than `with`: with it at 4, a line at 8 is a row and a line at 4
        // starts the body. After the first body step, deeper lines are body steps too. The width
        // is counted without the front-end filter.
        if (!current->columns.empty() && indentOf(text) > rowIndent && current->body.empty()) {
            if (filtered.words.size() != current->columns.size()) {
                fail(std::to_string(filtered.words.size()) + " values for " +
                     std::to_string(current->columns.size()) + " columns");
                return table;
            }
            current->rows.push_back(filtered);
        } else if (!current->columns.empty()) {
            current->body.push_back(filtered);
        } else {
            current->steps.push_back(filtered);
        }
    }
    return table;
}

// Looks only at the filters on single lines, not at scenario.frontEnds, so whether the scenario is
// meant for this front end is not decided here.
std::vector<ScenarioRunSteps> runsOf(const Scenario& scenario, const std::string& frontEnd) {
    std::vector<TableStep> steps;
    for (const Scenario::Filtered& step : scenario.steps) {
        if (kept(step, frontEnd)) {
            steps.push_back({step.words, step.line});
        }
    }
    std::vector<ScenarioRunSteps> runs;
    // Guarantees that runs[0] exists whenever there are shared steps, which the row loop below
    // relies on.
    if (scenario.columns.empty() || !steps.empty()) {
        runs.push_back({scenario.name, steps});
    }
    for (const Scenario::Filtered& row : scenario.rows) {
        if (!kept(row, frontEnd)) {
            continue;
        }
        std::map<std::string, std::string> values;
        std::string label = scenario.name;
        for (size_t i = 0; i < scenario.columns.size(); ++i) {
            values[scenario.columns[i]] = row.words[i];
            label += " " + row.words[i];
        }
        std::vector<TableStep> body;
        for (const Scenario::Filtered& step : scenario.body) {
            if (!kept(step, frontEnd)) {
                continue;
            }
            TableStep substituted{{}, step.line};
            for (const std::string& word : step.words) {
                substituted.words.push_back(substitute(word, values));
            }
            body.push_back(substituted);
        }
        // Shared steps put all rows into one run, each introduced by a "say" step with its label:
        // 3 shared steps and 2 rows of 2 body steps make 3 + 2 * 3 = 9 steps. Without shared steps
        // each row becomes a run of its own.
        if (!steps.empty()) {
            runs[0].steps.push_back({{"say", label}, row.line});
            runs[0].steps.insert(runs[0].steps.end(), body.begin(), body.end());
        } else {
            runs.push_back({label, body});
        }
    }
    // Filtering can leave a scenario or a row with no steps for this front end; such runs are
    // dropped.
    std::vector<ScenarioRunSteps> nonEmpty;
    for (ScenarioRunSteps& run : runs) {
        if (!run.steps.empty()) {
            nonEmpty.push_back(std::move(run));
        }
    }
    return nonEmpty;
}
