#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

namespace {

// Values kept once per engine context: each context must see its own, made on first use,
// the same object on every later call, and a context made after another one died (perhaps at
// the same address) must start from fresh values.
ContextLocal<int> gCount;
ContextLocal<std::string> gName;
ContextLocal<std::vector<int>> gList;

TEST(ContextLocals, eachContextKeepsItsOwnValueOfEachKey) {
    Engine a;
    Engine b;
    int* inA = nullptr;
    {
        Engine::Scope scope(a);
        gCount.get() = 3;
        gName.get() = "a";
        inA = &gCount.get();
    }
    {
        Engine::Scope scope(b);
        EXPECT_EQ(gCount.get(), 0) << "made fresh in b";
        EXPECT_EQ(gName.get(), "");
        gCount.get() = 7;
        gList.get().push_back(1);
    }
    for (int round = 0; round < 3; ++round) {
        {
            Engine::Scope scope(a);
            EXPECT_EQ(&gCount.get(), inA) << "the same object every call";
            EXPECT_EQ(gCount.get(), 3);
            EXPECT_EQ(gName.get(), "a");
            EXPECT_TRUE(gList.get().empty());
        }
        {
            Engine::Scope scope(b);
            EXPECT_EQ(gCount.get(), 7);
            EXPECT_EQ(gList.get().size(), 1u);
        }
    }
}

TEST(ContextLocals, aContextMadeAfterAnotherDiedStartsFresh) {
    for (int round = 0; round < 4; ++round) {
        auto e = std::make_unique<Engine>();
        Engine::Scope scope(*e);
        EXPECT_EQ(gCount.get(), 0) << "round " << round;
        EXPECT_TRUE(gList.get().empty()) << "round " << round;
        gCount.get() = 40 + round;
        gList.get().assign(3, round);
    }
}

TEST(ContextLocals, keysMadeAtRunTimeEachGetTheirOwnValue) {
    Engine e;
    Engine::Scope scope(e);
    std::vector<std::unique_ptr<ContextLocal<int>>> keys;
    for (int i = 0; i < 40; ++i) {
        keys.push_back(std::make_unique<ContextLocal<int>>());
        keys.back()->get() = i;
    }
    gCount.get() = -1;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(keys[static_cast<std::size_t>(i)]->get(), i);
    EXPECT_EQ(gCount.get(), -1);
}

// Services are found by a number of their type's once the context has made them: each context
// must still reach its own, and a context made after another died must make fresh ones.
struct Tally {
    int value = 0;
};
TEST(ContextServices, eachContextReachesItsOwnAndALaterContextStartsFresh) {
    Engine a;
    Engine b;
    Tally* inA = nullptr;
    {
        Engine::Scope scope(a);
        EXPECT_EQ(a.FindService<Tally>(), nullptr) << "none until first asked for";
        inA = &a.Service<Tally>();
        inA->value = 3;
    }
    for (int round = 0; round < 3; ++round) {
        {
            Engine::Scope scope(b);
            EXPECT_NE(&b.Service<Tally>(), inA);
            b.Service<Tally>().value = 7;
        }
        {
            Engine::Scope scope(a);
            EXPECT_EQ(a.FindService<Tally>(), inA);
            EXPECT_EQ(a.Service<Tally>().value, 3);
        }
        EXPECT_EQ(b.FindService<Tally>()->value, 7);
    }
    for (int round = 0; round < 4; ++round) {
        auto e = std::make_unique<Engine>();
        Engine::Scope scope(*e);
        EXPECT_EQ(e->FindService<Tally>(), nullptr) << "round " << round;
        EXPECT_EQ(e->Service<Tally>().value, 0) << "round " << round;
        e->Service<Tally>().value = 40 + round;
    }
}

// Services die newest first when their context goes, each while every older one can still
// be found (a late service may use an early one as it shuts down) and no newer one can.
std::vector<int> gDeaths;
std::vector<std::string> gDeathFaults;

template <int N>
struct Ordered;

template <int N>
void CheckOthersAt(int dying);

template <int N>
struct Ordered {
    ~Ordered() {
        gDeaths.push_back(N);
        CheckOthersAt<0>(N);
    }
};

template <int N>
void CheckOthersAt(int dying) {
    if constexpr (N < 8) {
        Engine& e = Engine::Get();
        const bool found = e.FindService<Ordered<N>>() != nullptr;
        if (N < dying && !found) {
            gDeathFaults.push_back(std::to_string(dying) + " dies after older " + std::to_string(N));
        }
        if (N > dying && found) {
            gDeathFaults.push_back(std::to_string(dying) + " dies before newer " + std::to_string(N));
        }
        CheckOthersAt<N + 1>(dying);
    }
}

TEST(ContextServices, dieNewestFirstWhileTheOlderOnesCanStillBeFound) {
    gDeaths.clear();
    gDeathFaults.clear();
    {
        Engine e;
        Engine::Scope scope(e);
        e.Service<Ordered<0>>();
        e.Service<Ordered<1>>();
        e.Service<Ordered<2>>();
        e.Service<Ordered<3>>();
        e.Service<Ordered<4>>();
        e.Service<Ordered<5>>();
        e.Service<Ordered<6>>();
        e.Service<Ordered<7>>();
    }
    EXPECT_EQ(gDeaths, (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(gDeathFaults.empty()) << gDeathFaults.front();
}

TEST(ContextLocals, twoThreadsWithTheirOwnContextsNeverSeeEachOthersValues) {
    std::latch start(2);
    bool okA = true, okB = true;
    auto run = [&](int mine, bool& ok) {
        Engine e;
        Engine::Scope scope(e);
        start.arrive_and_wait();
        for (int i = 0; i < 20000; ++i) {
            int& v = gCount.get();
            if (v != (i == 0 ? 0 : mine * 100000 + i - 1)) ok = false;
            v = mine * 100000 + i;
        }
    };
    std::thread ta(run, 1, std::ref(okA));
    std::thread tb(run, 2, std::ref(okB));
    ta.join();
    tb.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

}  // namespace
