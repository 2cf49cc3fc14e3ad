// The shape of a stored record, checked before it is parsed into a tree: nesting no deeper than any
// record needs, and no member given twice in one object.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "system/record_error.h"

namespace Brisvale::Scripts::System {

class RecordStructure {
public:
    // The deepest record (a level store) nests 8 arrays and objects; twice that leaves room to grow
    // while a file of brackets is still turned away before it costs time or memory.
    static constexpr std::size_t MaxDepth = 16;

    struct Faults {
        std::optional<RecordError> tooDeep;   // the array or object that opens one level too many
        std::vector<RecordError> duplicates;  // each member given again, with the path of the second
    };

    // Stops at the first syntax error, which is left for the parse to report.
    static Faults Check(std::string_view text);
};

}  // namespace Brisvale::Scripts::System
