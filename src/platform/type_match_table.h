// Whether a dynamic type is one given type, remembered per dynamic type: component lookups ask it first.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Brisvale::Platform {

// One table stands for one target type T and answers "is an object of this dynamic type a T?" for the
// dynamic types it was told about, keyed by the address of their type_info: a question that
// dynamic_cast answers by walking the class hierarchy and comparing type names. A type_info the table has
// no room for stays unknown, and the caller casts as before. Safe to share between threads: each entry
// is one word, written once.
class TypeMatchTable {
public:
    enum class Answer : uint8_t { Unknown, Matches, Differs };

    Answer Find(const std::type_info& type) const {
        const uintptr_t key = Key(type);
        for (std::size_t probe = 0, at = Home(key); probe < MaxProbes; ++probe, at = (at + 1) % Slots) {
            const uintptr_t entry = slots[at].load(std::memory_order_relaxed);
            if (entry == 0) return Answer::Unknown;
            if ((entry & ~MatchBit) == key) return (entry & MatchBit) ? Answer::Matches : Answer::Differs;
        }
        return Answer::Unknown;
    }
    void Remember(const std::type_info& type, bool matches);

private:
    static constexpr std::size_t Slots = 256;
    static constexpr std::size_t MaxProbes = 32;
    // A type_info holds a pointer, so the low bit of its address is free for the answer.
    static constexpr uintptr_t MatchBit = 1;
    static_assert(alignof(std::type_info) > MatchBit);

    static uintptr_t Key(const std::type_info& type) { return reinterpret_cast<uintptr_t>(&type); }
    static std::size_t Home(uintptr_t key) {
        return std::size_t((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 56) % Slots;
    }

    std::array<std::atomic<uintptr_t>, Slots> slots{};
};

}  // namespace Brisvale::Platform
