// Costs of the preference store: cached gets (read every frame in places) and write-through sets.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/debug_log.h"
#include "platform/preference_store.h"

using namespace Brisvale::Platform;

namespace {

// Measures a preference store that already holds 300 entries. ScratchStore builds it in a
// temporary folder, or in memory when no folder can be made, and each benchmark function
// constructs its own before its timed loop. The loops differ in what they ask: a read, a repeated
// value, a changing value, or a change followed by Save.
class ScratchStore {
public:
    ScratchStore() {
        // mkdtemp replaces the six X characters in place, so the string must stay mutable and
        // holds the real path afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "brisvale-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        store =
            folder.empty() ? PreferenceStore::OpenInMemory() : PreferenceStore::Open(folder / "prefs.sqlite");
        for (int i = 0; i < 300; ++i) store->SetInt("Level." + std::to_string(i) + ".StarsCount", i % 4);
    }
    ~ScratchStore() {
        // The store goes first, so the database is no longer held by it when its folder is
        // deleted.
        store.reset();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path folder;
    std::unique_ptr<PreferenceStore> store;
};

void GetIntCached(benchmark::State& state) {
    ScratchStore scratch;
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->GetInt("Level.150.StarsCount"));
}
BENCHMARK(GetIntCached);

void SetIntUnchanged(benchmark::State& state) {
    ScratchStore scratch;
    // "Gems" is not among the seeded keys, so only the first pass brings a new value; later ones
    // repeat 20.
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->SetInt("Gems", 20));
}
BENCHMARK(SetIntUnchanged);

void SetIntWrittenThrough(benchmark::State& state) {
    ScratchStore scratch;
    int gems = 0;
    for (auto _ : state) benchmark::DoNotOptimize(scratch.store->SetInt("Gems", ++gems));
}
BENCHMARK(SetIntWrittenThrough);

void SetStringWrittenThrough(benchmark::State& state) {
    ScratchStore scratch;
    std::string date = "2024-05-01 12:00:00";
    int second = 0;
    for (auto _ : state) {
        // Index 18 is the last digit of the seconds. It runs 1, 2, up to 9, then 0, so consecutive
        // passes never write the same string.
        date[18] = static_cast<char>('0' + ++second % 10);
        benchmark::DoNotOptimize(scratch.store->SetString("DateOfExit", date));
    }
}
BENCHMARK(SetStringWrittenThrough);

void SetThenSave(benchmark::State& state) {
    ScratchStore scratch;
    int gems = 0;
    for (auto _ : state) {
        scratch.store->SetInt("Gems", ++gems);
        benchmark::DoNotOptimize(scratch.store->Save());
    }
}
BENCHMARK(SetThenSave);

}  // namespace
