// Settings records parsed before in this thread, by file and text.
#include "system/parsed_record_cache.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Brisvale::Scripts::System {

namespace {

struct Parsed {
    std::string file;
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
};

// More settings files than a game reads; the oldest goes first (tests read many short-lived folders).
constexpr std::size_t MaxKept = 32;

std::vector<Parsed>& Kept() {
    thread_local std::vector<Parsed> kept;
    return kept;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ParsedRecordCache::Parse(RecordReader& reader,
                                                               const RecordReader::Source& source) {
    std::vector<Parsed>& kept = Kept();
    const auto same = std::find_if(kept.begin(), kept.end(),
                                   [&](const Parsed& parsed) { return parsed.file == source.file; });
    if (same != kept.end() && same->text == source.text) return same->document;
    const std::size_t faultsBefore = reader.Errors().size();
    auto document = reader.Parse(source);
    if (!document) return nullptr;
    auto shared = std::make_shared<const nlohmann::json>(std::move(*document));
    if (reader.Errors().size() != faultsBefore) return shared;
    if (same != kept.end()) kept.erase(same);
    if (kept.size() >= MaxKept) kept.erase(kept.begin());
    kept.push_back(Parsed{source.file, source.text, shared});
    return shared;
}

}  // namespace Brisvale::Scripts::System
