#include "number_entry.h"

#include <cstdlib>
#include <string>

// Placeholder until the full entry rules land: plain decimals only.
EntryCheck checkEntry(std::string_view entry) {
    for (char c : entry) {
        if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) {
            return {};
        }
    }
    return {true, std::strtof(std::string(entry).c_str(), nullptr)};
}
