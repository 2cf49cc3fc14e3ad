// A static event of the game: a list of callbacks run in the order they were added.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace Brisvale::Platform {

// Shared by every event, so a token never matches a callback of another event.
inline uint64_t lastEventToken = 0;

// Callbacks may add and remove callbacks, themselves included, while the event is invoked: one removed
// does not run afterwards, one added runs from the next Invoke on.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    struct Token {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        bool operator==(const Token&) const = default;
    };

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Keep the token to remove the callback again.
    [[nodiscard]] Token Add(Callback callback) { return Add(std::move(callback), nullptr); }
    // `owner` lets a subscriber remove all its callbacks at once (RemoveAll) without keeping tokens.
    Token Add(Callback callback, const void* owner) {
        if (!callback) return {};
        const uint64_t id = ++lastEventToken;
        entries.push_back({id, owner, std::move(callback), true});
        return {id};
    }

    void Remove(Token token) {
        for (Entry& entry : entries)
            if (entry.live && entry.id == token.id) Drop(entry);
        Compact();
    }

    void RemoveAll(const void* owner) {
        if (!owner) return;
        for (Entry& entry : entries)
            if (entry.live && entry.owner == owner) Drop(entry);
        Compact();
    }

    void Clear() {
        for (Entry& entry : entries) Drop(entry);
        Compact();
    }

    void Invoke(Args... args) {
        const size_t count = entries.size();
        ++invoking;
        struct Done {
            Event& event;
            ~Done() {
                --event.invoking;
                event.Compact();
            }
        } done{*this};
        // The deque keeps a running callback in place while callbacks are added.
        for (size_t i = 0; i < count; ++i)
            if (entries[i].live) entries[i].callback(args...);
    }

    size_t Count() const {
        size_t live = 0;
        for (const Entry& entry : entries) live += entry.live;
        return live;
    }
    bool empty() const { return Count() == 0; }

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Callback callback;
        bool live;
    };

    void Drop(Entry& entry) {
        entry.live = false;
        ++dead;
    }

    // Removed entries stay in place while the event is invoked, so a running callback is never freed.
    void Compact() {
        if (invoking > 0 || dead == 0) return;
        std::erase_if(entries, [](const Entry& entry) { return !entry.live; });
        dead = 0;
    }

    std::deque<Entry> entries;
    size_t dead = 0;
    int invoking = 0;
};

}  // namespace Brisvale::Platform
