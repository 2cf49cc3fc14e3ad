// One fault found in a stored record: where it is (a JSON path such as `$.fields[0].blocks[3]`) and what.
#pragma once

#include <string>

namespace Brisvale::Scripts::System {

struct RecordError {
    std::string path;
    std::string message;

    bool operator==(const RecordError&) const = default;
};

}  // namespace Brisvale::Scripts::System
