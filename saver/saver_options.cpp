// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver_options.h"

#include "console/pace.h"

#include <charconv>
#include <sstream>

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12a" leaves stop short of end and is refused, as are leading spaces, a plus sign and a value
// too big for long long. A minus sign does pass, so callers check the range themselves.
std::optional<long long> wholeNumber(const std::string& text, int base = 10) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || problem != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Matches the exact lower-case words; "On" or an empty text gives nullopt, which is different from
// a valid false.
std::optional<bool> onOff(const std::string& text) {
    if (text == "on" || text == "yes" || text == "1") {
        return true;
    }
    if (text == "off" || text == "no" || text == "0") {
        return false;
    }
    return std::nullopt;
}

// A window id as the daemon and xwininfo write it: decimal, or hexadecimal after 0x.
std::optional<unsigned long> windowIdOf(const std::string& text) {
    // The size test wants at least one character after the prefix, so a bare "0x" is read as
    // decimal and fails at the x.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::optional<long long> id = wholeNumber(hex ? text.substr(2) : text, hex ? 16 : 10);
    // Zero and negative numbers parse as whole numbers but are refused as ids.
    if (!id || *id <= 0) {
        return std::nullopt;
    }
    return static_cast<unsigned long>(*id);
}

// Built from the pace table so that the error message and the help follow it; the entry 0 appears
// as the leading "full".
std::string paceWords() {
    std::string words = "full";
    for (const int steps : paceSteps) {
        if (steps != 0) {
            words += ", " + std::to_string(steps);
        }
    }
    return words;
}

// The options whose answers a land code fixes itself.
bool isAnswerOption(const std::string& option) {
    return option == "--month" || option == "--map" || option == "--freezing-line" ||
           option == "--high-ground" || option == "--size";
}

// Applies one option with its value; the reason when it is refused.
std::string applyOption(SaverOptions& options, const std::string& option,
                        const std::string& value) {
    SaverAnswers& answers = options.answers;
    // Read once for the numeric options; the ones that take words ignore it, so a failed parse
    // matters only where number is tested.
    const std::optional<long long> number = wholeNumber(value);
    if (option == "--month") {
        if (!number || *number < 1 || *number > 12) {
            return "--month takes a month from 1 to 12, not '" + value + "'";
        }
        answers.month = static_cast<int>(*number);
        // Tells a month that was asked for from the default of today's, so that saverArguments
        // writes out only the former.
        options.monthGiven = true;
    } else if (option == "--map") {
        if (value != "temperature" && value != "altitude") {
            return "--map takes temperature or altitude, not '" + value + "'";
        }
        answers.map = value == "temperature" ? SaverMap::temperature : SaverMap::altitude;
    } else if (option == "--freezing-line" || option == "--high-ground") {
        const std::optional<bool> on = onOff(value);
        if (!on) {
            return option + " takes on or off, not '" + value + "'";
        }
        (option == "--freezing-line" ? answers.freezingLine : answers.highGround) = *on;
    } else if (option == "--size") {
        if (!number || *number < 1 || *number > 10) {
            return "--size takes a map size from 1 (large) to 10 (very tiny), not '" + value + "'";
        }
        answers.size = static_cast<int>(*number);
    } else if (option == "--pace") {
        // Stays empty unless the value names a pace exactly: a number inside the range but between
        // two steps is refused too. The range is checked first, so the narrowing to int loses
        // nothing.
        std::optional<int> step;
        if (value == "full") {
            step = paceStepOf(0);
        } else if (number && *number >= 0 && *number <= paceSteps[1]) {
            step = paceStepOf(static_cast<int>(*number));
        }
        if (!step) {
            return "--pace takes one of the paces of Ctrl+F11 (" + paceWords() +
                   " steps a second), not '" + value + "'";
        }
        // The option keeps the steps a second, not the index into the table.
        options.stepsPerSecond = paceSteps[static_cast<size_t>(*step)];
    } else if (option == "--hold") {
        if (!number || *number < 0 || *number > saverHoldLimit) {
            return "--hold takes seconds from 0 to " + std::to_string(saverHoldLimit) + ", not '" +
                   value + "'";
        }
        options.holdSeconds = static_cast<int>(*number);
    } else if (option == "--land") {
        // Holds either a run or the reason there is none, so a missing run means error is filled
        // in.
        SaverLand land = saverLandOf(value);
        if (!land.run) {
            return std::move(land.error);
        }
        options.land = std::move(land.run);
    } else if (option == "--window-id") {
        const std::optional<unsigned long> id = windowIdOf(value);
        if (!id) {
            return "--window-id takes a window's id (decimal or 0x hexadecimal), not '" + value +
                   "'";
        }
        options.windowId = id;
    } else {
        return "unknown option '" + option + "' (--help lists them)";
    }
    // An empty reason is how the caller knows that the option was taken.
    return {};
}

// Types a number as its decimal digits followed by Enter, appended to what is already there: 12
// becomes '1', '2', Enter.
void typeNumber(std::vector<KeyEvent>& presses, int value) {
    for (const char digit : std::to_string(value)) {
        KeyEvent press;
        press.name = KeyName::printable;
        press.base = digit;
        press.character = static_cast<uint8_t>(digit);
        presses.push_back(press);
    }
    KeyEvent enter;
    enter.name = KeyName::enter;
    enter.character = '\r';
    presses.push_back(enter);
}

} // namespace

// Reads left to right and stops at the first problem. The result carries help, an error or the
// options: the options are handed over only at the very end, so a caller never sees a half-read
// set. An option given twice keeps its last value.
SaverParse parseSaverOptions(const std::vector<std::string>& arguments, int thisMonth) {
    SaverParse parse;
    SaverOptions options;
    options.answers.month = thisMonth;
    std::string answerGiven; // the first option of an answer, which --land cannot go with
    for (size_t i = 0; i < arguments.size(); ++i) {
        // A copy, because the dash and the "=value" part are edited below; the error message still
        // quotes the argument as typed.
        std::string option = arguments[i];
        // The daemon's own hacks take their options with one dash; both are read.
        if (option.size() > 1 && option[0] == '-' && option[1] != '-') {
            // "-month" becomes "--month". A lone "-" is too short for this and is refused below as
            // unexpected.
            std::string doubled(1, '-');
            doubled += option;
            option = std::move(doubled);
        }
        // Answers at once, so nothing after it is checked; a bad option before it has already
        // ended the parse with its error.
        if (option == "--help") {
            parse.help = true;
            return parse;
        }
        if (option.rfind("--", 0) != 0) {
            parse.error = "unexpected argument '" + arguments[i] + "' (--help lists the options)";
            return parse;
        }
        // Takes no value, so it must be handled before the value is fetched, or it would swallow
        // the next argument.
        if (option == "--root") {
            options.root = true;
            continue;
        }
        std::string value;
        // Splits at the first equals sign: "--size=3" gives "--size" and "3".
        if (const size_t equals = option.find('='); equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like and steps over it, so in "--hold -5"
            // the -5 is a value to be refused by the range check, not an option.
            value = arguments[++i];
        } else {
            parse.error = option + " needs a value (--help lists the options)";
            return parse;
        }
        if (std::string problem = applyOption(options, option, value); !problem.empty()) {
            parse.error = std::move(problem);
            return parse;
        }
        if (isAnswerOption(option) && answerGiven.empty()) {
            answerGiven = option;
        }
    }
    // Checked after the loop so that the order of --land and the answer options makes no
    // difference.
    if (options.land && !answerGiven.empty()) {
        parse.error = "--land gives the answers itself: " + answerGiven + " cannot go with it";
        return parse;
    }
    parse.options = options;
    return parse;
}

std::string saverUsage() {
    return "Usage: climate-map-saver [OPTION]...\n"
           "The climate map as a screen saver: it answers the five questions itself, reveals\n"
           "the map at a watchable pace, holds it, then starts new land from the clock (with\n"
           "--land, the code's land again).\n"
           "\n"
           "  --month N             the month, 1 to 12 (default: this month)\n"
           "  --map temperature|altitude\n"
           "                        the map it starts with (default: temperature)\n"
           "  --freezing-line on|off\n"
           "                        outline freezing cells (default: on)\n"
           "  --high-ground on|off  mark high ground (default: on)\n"
           "  --size N              the map size divisor, 1 (large) to 10 (default: 1)\n"
           "  --pace STEPS          boxes painted a second: " +
           paceWords() +
           " (the steps of Ctrl+F11; default: 300)\n"
           "  --hold SECONDS        how long a finished map stays (default: 10)\n"
           "  --land CODE           show the land of a land code (its clock reading and its\n"
           "                        keys, typed at the questions) and, after each hold, that\n"
           "                        land again; not with the five answers' options\n"
           "  --window-id ID        draw into the window ID\n"
           "  --root                draw on the root window\n"
           "  --help                show this and end\n"
           "\n"
           "Without --window-id or --root it draws into $XSCREENSAVER_WINDOW when the screen\n"
           "saver daemon sets it, or else into a window of its own.\n";
}

// Writes options back as words parseSaverOptions can read, which is how the chosen settings are
// kept. With size 1, pace 300 and a hold of 10 it can give "--map temperature --freezing-line on
// --high-ground on --size 1 --pace 300 --hold 10". The window id and --root are not written.
std::string saverArguments(const SaverOptions& options) {
    const SaverAnswers& answers = options.answers;
    std::ostringstream text;
    // A land code and the answer options exclude each other when parsed, so only one kind is
    // written.
    if (options.land) {
        text << "--land " << encodeLand(*options.land);
    } else {
        // Left out when it was only the default; the next parse then takes the month current at
        // that time.
        if (options.monthGiven) {
            text << "--month " << answers.month << " ";
        }
        text << "--map " << (answers.map == SaverMap::temperature ? "temperature" : "altitude")
             << " --freezing-line " << (answers.freezingLine ? "on" : "off") << " --high-ground "
             << (answers.highGround ? "on" : "off") << " --size " << answers.size;
    }
    text << " --pace "
         << (options.stepsPerSecond == 0 ? std::string("full")
                                         : std::to_string(options.stepsPerSecond))
         << " --hold " << options.holdSeconds;
    return text.str();
}

// Without arguments the command is returned as constructed, the same result as for 'c'. An unknown
// letter, or a preview without a usable window id, gives nullopt.
std::optional<ScreenSaverCommand>
parseScreenSaverCommand(const std::vector<std::string>& arguments) {
    ScreenSaverCommand command;
    if (arguments.empty()) {
        return command;
    }
    const std::string& first = arguments[0];
    if (first.size() < 2 || (first[0] != '/' && first[0] != '-')) {
        return std::nullopt;
    }
    // Setting this bit turns an ASCII capital into its small letter: 'S' (0x53) becomes 's'
    // (0x73).
    const char letter = static_cast<char>(first[1] | 0x20);
    // The window may be joined on, follow a colon or be the next argument: "/p123", "/p:123" and
    // "/p 123" all leave "123" here.
    std::string rest = first.substr(2);
    if (!rest.empty() && rest[0] == ':') {
        rest.erase(0, 1);
    }
    if (rest.empty() && arguments.size() > 1) {
        rest = arguments[1];
    }
    switch (letter) {
    case 'c':
        return command; // any owner window given is not needed: the dialog stands alone
    case 's':
        command.mode = ScreenSaverCommand::fullScreen;
        return command;
    case 'p': {
        const std::optional<unsigned long> window = windowIdOf(rest);
        if (!window) {
            return std::nullopt;
        }
        command.mode = ScreenSaverCommand::preview;
        command.window = *window;
        return command;
    }
    default:
        return std::nullopt;
    }
}

// The order is that of the questions, since the presses carry nothing to say which one they
// answer. July with the temperature map, both marks on and size 1 types 7, 0, 1, 1, 1, each
// followed by Enter.
std::vector<KeyEvent> saverKeyPresses(const SaverAnswers& answers) {
    std::vector<KeyEvent> presses;
    typeNumber(presses, answers.month);
    // The altitude map is answer 1, the value the display loop's map mode is compared with.
    typeNumber(presses, answers.map == SaverMap::temperature ? 0 : 1);
    typeNumber(presses, answers.freezingLine ? 1 : 0);
    typeNumber(presses, answers.highGround ? 1 : 0);
    typeNumber(presses, answers.size);
    return presses;
}

// Turns each character of a land's keys into the one press that would have typed it, in the same
// order. It starts as a plain printable key, and the branches below correct the ones that need
// another name or a modifier.
std::vector<KeyEvent> landKeyPresses(const std::string& keys) {
    std::vector<KeyEvent> presses;
    for (const char key : keys) {
        // Unsigned, so that characters above 127 do not turn negative in the comparisons.
        const auto code = static_cast<uint8_t>(key);
        KeyEvent press;
        press.name = KeyName::printable;
        press.character = code;
        press.base = key;
        if (code == '\r') {
            // Starts afresh to drop the printable key's base, which a named key does not carry.
            press = KeyEvent{};
            press.name = KeyName::enter;
            press.character = code;
        } else if (code == '\b') {
            press = KeyEvent{};
            press.name = KeyName::backspace;
        } else if (code == '\t') {
            press = KeyEvent{};
            press.name = KeyName::tab;
            press.character = code;
        } else if (code == 7) {
            // Ctrl+G, the bell
            press.base = 'g';
            // The chord is told by its base key and ctrl alone, so the character 7 is cleared.
            press.character = 0;
            press.ctrl = true;
        } else if (code >= 'A' && code <= 'Z') {
            // 'Q' is the q key with shift; the character stays the capital.
            press.base = static_cast<char>(code - 'A' + 'a');
            press.shift = true;
        } else if (code == '&' || code == '+' || code == '"') {
            // Shifted keys of the main block, at their US places
            press.base = code == '&' ? '7' : code == '+' ? '=' : '\'';
            press.shift = true;
        }
        presses.push_back(press);
    }
    return presses;
}

// Returns a run only for a code that decodes and answers all the questions; otherwise error says
// why and run stays empty.
SaverLand saverLandOf(const std::string& code) {
    SaverLand land;
    const LandDecoding decoded = decodeLand(code);
    if (!decoded.ok) {
        land.error = "--land: " + decoded.error;
        return land;
    }
    // A code of fewer answers would leave the saver waiting at a question for ever.
    if (const int answers = answersIn(decoded.run.keys); answers < 5) {
        land.error = "--land '" + code + "' answers " + std::to_string(answers) +
                     " of the five questions: its land is not made yet";
        return land;
    }
    land.run = decoded.run;
    return land;
}

// The index of an exact match in the pace table, or nullopt; nothing is rounded to the nearest
// step.
std::optional<int> paceStepOf(int stepsPerSecond) {
    for (size_t step = 0; step < paceSteps.size(); ++step) {
        if (paceSteps[step] == stepsPerSecond) {
            return static_cast<int>(step);
        }
    }
    return std::nullopt;
}
