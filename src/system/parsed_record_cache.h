// Settings records parsed before in this thread, by file and text, so one read again with the same
// bytes is not parsed again.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "system/record_reader.h"

namespace Brisvale::Scripts::System {

// The parse is a function of the text alone, so the file is read at every load and only a document
// that parsed without a fault from the very same bytes is reused; a faulty one is parsed (and its
// faults recorded) every time. The documents outlive a game: each game reads its settings afresh.
class ParsedRecordCache {
public:
    // The document in `source`, its parse faults recorded in `reader`; null when it does not parse.
    static std::shared_ptr<const nlohmann::json> Parse(RecordReader& reader,
                                                       const RecordReader::Source& source);
};

}  // namespace Brisvale::Scripts::System
