// A callback's place in an event, held as a value: moving it moves the place, destroying it leaves.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace Brisvale::Platform {

namespace Detail {

// Shared by every event, so an id never matches a callback of another event. Main thread only.
inline uint64_t lastSubscriptionId = 0;

// What a subscription needs of its event, whatever the event's arguments.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Drop(uint64_t id) = 0;
    virtual bool Holds(uint64_t id) const = 0;
};

}  // namespace Detail

// Keep it as a member of the subscriber (or in a SubscriptionKeeper on its object) for as long as the
// callback should run. It only watches its event weakly: an event destroyed first leaves it inactive.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventCore> event, uint64_t id) : event(std::move(event)), id(id) {}
    Subscription(Subscription&& other) noexcept
        : event(std::move(other.event)), id(std::exchange(other.id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Unsubscribe();
            event = std::move(other.event);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Unsubscribe(); }

    // The callback no longer runs, from this moment on.
    void Unsubscribe() {
        if (const auto core = event.lock()) core->Drop(id);
        event.reset();
        id = 0;
    }

    // Whether the callback would still run: its event exists and the subscription was not ended.
    bool active() const {
        const auto core = event.lock();
        return core && core->Holds(id);
    }
    explicit operator bool() const { return active(); }

private:
    std::weak_ptr<Detail::EventCore> event;
    uint64_t id = 0;
};

}  // namespace Brisvale::Platform
