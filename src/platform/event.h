// An event of the game: callbacks run in the order they subscribed, each held by a subscription.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/subscription.h"

namespace Brisvale::Platform {

// Subscribe hands back the only way to keep a callback: a move-only Subscription that unsubscribes when
// it is destroyed, so a subscriber that keeps it as a member can never be called after it is gone.
// Either side may go first. Callbacks may subscribe and unsubscribe, themselves included, while the
// event is invoked: one removed does not run afterwards, one added runs from the next Invoke on.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty callback gives an empty subscription.
    [[nodiscard]] Subscription Subscribe(Callback callback) {
        if (!callback) return {};
        const uint64_t id = ++Detail::lastSubscriptionId;
        core->entries.push_back({id, std::move(callback), true});
        return Subscription(core, id);
    }

    // Ends every subscription at once; their values turn inactive.
    void Clear() {
        for (Entry& entry : core->entries) core->Kill(entry);
        core->Compact();
    }

    void Invoke(Args... args) {
        // Kept alive here, so a callback may even destroy the event it runs in.
        const std::shared_ptr<Core> running = core;
        const size_t count = running->entries.size();
        ++running->invoking;
        struct Done {
            Core& core;
            ~Done() {
                --core.invoking;
                core.Compact();
            }
        } done{*running};
        // The deque keeps a running callback in place while callbacks are added.
        for (size_t i = 0; i < count; ++i)
            if (running->entries[i].live) running->entries[i].callback(args...);
    }

    size_t Count() const {
        size_t live = 0;
        for (const Entry& entry : core->entries) live += entry.live;
        return live;
    }
    bool empty() const { return Count() == 0; }

private:
    struct Entry {
        uint64_t id;
        Callback callback;
        bool live;
    };

    struct Core final : Detail::EventCore {
        std::deque<Entry> entries;
        size_t dead = 0;
        int invoking = 0;

        void Drop(uint64_t id) override {
            for (Entry& entry : entries)
                if (entry.live && entry.id == id) Kill(entry);
            Compact();
        }
        bool Holds(uint64_t id) const override {
            for (const Entry& entry : entries)
                if (entry.live && entry.id == id) return true;
            return false;
        }
        void Kill(Entry& entry) {
            entry.live = false;
            ++dead;
        }
        // Removed entries stay in place while the event is invoked, so a running callback is never freed.
        void Compact() {
            if (invoking > 0 || dead == 0) return;
            std::erase_if(entries, [](const Entry& entry) { return !entry.live; });
            dead = 0;
        }
    };

    std::shared_ptr<Core> core = std::make_shared<Core>();
};

}  // namespace Brisvale::Platform
