// The level records of this thread already read without faults, each with everything its reading
// depended on, so reading the same text again gives the record without parsing it again.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/level_checks.h"
#include "targets/target_editor_scriptable.h"

namespace Brisvale::Scripts::Level {

// A record depends on the file's text, the target catalogue that resolved its names, the number it is
// read under and the level checks that passed it (the block templates those consult are read once per
// resources root, and the file names the root). The text is compared byte for byte, so a file written
// again between two reads is read afresh: nothing here trusts a file to stay as it was.
template <typename Record>
class LevelRecordCache {
public:
    using Catalogue = std::shared_ptr<const TargetScripts::TargetSystem::TargetEditorScriptable>;

    struct Key {
        std::string file;
        std::string text;
        Catalogue catalogue;  // held, so no later catalogue can take its address
        int levelNum = 0;
        std::vector<LevelCheck> checks;

        bool operator==(const Key&) const = default;
    };

    static Key KeyOf(std::string file, std::string text, Catalogue catalogue, int levelNum) {
        return Key{std::move(file), std::move(text), std::move(catalogue), levelNum,
                   LevelChecks::Registered()};
    }

    // A copy of the record kept under `key`; what it shares with the kept one (level descriptions held by
    // pointer) is copied before it is changed, as a freshly read record would be.
    static std::optional<Record> Find(const Key& key) {
        for (const Entry& entry : Entries())
            if (entry.key == key) return entry.record;
        return std::nullopt;
    }

    static void Keep(Key key, const Record& record) {
        std::vector<Entry>& entries = Entries();
        std::erase_if(entries, [&](const Entry& entry) { return entry.key.file == key.file; });
        if (entries.size() >= MaxEntries) entries.erase(entries.begin());
        entries.push_back(Entry{std::move(key), record});
    }

private:
    // More files than a game reads; the oldest goes first (tests read many short-lived folders).
    static constexpr std::size_t MaxEntries = 32;

    struct Entry {
        Key key;
        Record record;
    };

    static std::vector<Entry>& Entries() {
        thread_local std::vector<Entry> entries;
        return entries;
    }
};

}  // namespace Brisvale::Scripts::Level
