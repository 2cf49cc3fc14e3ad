// Emptied vectors kept for reuse, so a list that is made and dropped every frame stops allocating once
// its kind has grown to the usual size.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Brisvale::Platform {

// One store per thread and element type; a list may be given back on another thread than the one that
// took it. Only the storage is kept: a list given back is emptied at once.
template <class T>
class SpareVectors {
public:
    // An empty list with the room of one given back, or a new one.
    static std::vector<T> Take() {
        Store* store = Current();
        if (!store || store->lists.empty()) return {};
        std::vector<T> list = std::move(store->lists.back());
        store->lists.pop_back();
        return list;
    }

    // Keeps the list's storage for a later Take; past the store's bound, or once the thread's store is
    // gone, the list is freed as usual.
    static void Give(std::vector<T>&& list) noexcept {
        Store* store = Current();
        if (!store || list.capacity() == 0 || store->lists.size() >= Kept) return;
        list.clear();
        store->lists.push_back(std::move(list));
    }

    // Gives the list back when it goes out of scope, however the scope ends (a routine's path, kept in its
    // frame, goes back when the routine ends or is stopped).
    class GiveBackAtEnd {
    public:
        explicit GiveBackAtEnd(std::vector<T>& list) : list(list) {}
        GiveBackAtEnd(const GiveBackAtEnd&) = delete;
        GiveBackAtEnd& operator=(const GiveBackAtEnd&) = delete;
        ~GiveBackAtEnd() { Give(std::move(list)); }

    private:
        std::vector<T>& list;
    };

private:
    static constexpr std::size_t Kept = 256;

    struct Store {
        Store() { lists.reserve(Kept); }
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        ~Store() { Gone() = true; }
        std::vector<std::vector<T>> lists;
    };

    // Trivially destructible, so it can still be read when lists outlive the thread's store (a list held
    // by another thread-local or a static destroyed later).
    static bool& Gone() {
        thread_local bool gone = false;
        return gone;
    }

    static Store* Current() {
        if (Gone()) return nullptr;
        thread_local Store store;
        return &store;
    }
};

}  // namespace Brisvale::Platform
