// Spare lists: storage comes back with its room and without its elements, per thread, and a list given
// back after its thread's store is gone is simply freed.
#include "platform/spare_vectors.h"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

using Brisvale::Platform::SpareVectors;

namespace {

// Each test uses its own element type, so each starts with an empty store.
template <int Tag>
struct Element {
    std::shared_ptr<int> held;
};

TEST(SpareVectors, AListGivenBackComesOutAgainEmptyWithItsRoom) {
    using Spare = SpareVectors<Element<1>>;
    std::vector<Element<1>> list = Spare::Take();
    EXPECT_EQ(list.capacity(), 0u) << "nothing was given back yet";
    const auto shared = std::make_shared<int>(7);
    list.assign(40, Element<1>{shared});
    const auto room = list.capacity();
    const auto* storage = list.data();
    Spare::Give(std::move(list));
    EXPECT_EQ(shared.use_count(), 1) << "the elements go when the list is given back";

    const std::vector<Element<1>> again = Spare::Take();
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(again.capacity(), room);
    EXPECT_EQ(again.data(), storage);
    EXPECT_EQ(Spare::Take().capacity(), 0u) << "one list given, one handed out";
}

TEST(SpareVectors, AGuardGivesItsListBackHoweverItsScopeEnds) {
    using Spare = SpareVectors<Element<2>>;
    const auto fill = [](bool leaveEarly) {
        std::vector<Element<2>> list = Spare::Take();
        const Spare::GiveBackAtEnd giveBack(list);
        list.resize(5);
        if (leaveEarly) return;
        list.resize(9);
    };
    fill(true);
    EXPECT_GE(Spare::Take().capacity(), 5u);
    fill(false);
    EXPECT_GE(Spare::Take().capacity(), 9u);
    EXPECT_EQ(Spare::Take().capacity(), 0u);
}

TEST(SpareVectors, ListsStayOnTheThreadThatGaveThem) {
    using Spare = SpareVectors<Element<3>>;
    std::thread([] {
        std::vector<Element<3>> list(16);
        Spare::Give(std::move(list));
    }).join();
    EXPECT_EQ(Spare::Take().capacity(), 0u);
}

// Built before the thread's store, so destroyed after it at the thread's end.
struct LateHolder {
    std::vector<Element<4>> list = std::vector<Element<4>>(8);
    ~LateHolder() { SpareVectors<Element<4>>::Give(std::move(list)); }
};

TEST(SpareVectors, AListGivenBackAfterItsThreadsStoreIsGoneIsFreed) {
    std::thread([] {
        thread_local LateHolder holder;
        SpareVectors<Element<4>>::Give(std::vector<Element<4>>(3));
        EXPECT_EQ(holder.list.size(), 8u);
    }).join();
}

}  // namespace
