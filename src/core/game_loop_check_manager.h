// The watchdog of blocked input: releases input that an unfinished effect left blocked for more than
// 10 s. One instance lives for the whole run.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/subscription.h"

namespace Brisvale::Scripts::Core {

class GameLoopCheckManager : public Platform::Component {
public:
    static inline Platform::Ref<GameLoopCheckManager> Instance;

    int counter = 0;  // checks in a row that found the same block of input

    // Starts the checks again from the level's start, so a game plays the same whatever ran before it.
    void Restart();
    // Whether the next check may release input: it has counted one block long enough. Until then no
    // check releases anything, so a watcher of releases need not look at the board.
    bool MayReleaseAtNextCheck() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine CheckLoop();
    void Check();

    int watchedBlock = -1;  // LevelManager::DragBlockID of the block being counted
    Platform::Subscription levelStart;
};

}  // namespace Brisvale::Scripts::Core
