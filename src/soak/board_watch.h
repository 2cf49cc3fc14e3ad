// Watches the level in play frame by frame: the board's invariants, and a score that never falls.
#pragma once

#include <string>

namespace Brisvale::Soak {

class BoardWatch {
public:
    // The score of the level now is the floor from here on.
    void Reset();
    // Until the next Reset the score is not watched: a level being opened starts again from 0.
    void IgnoreScore() { watchingScore = false; }
    // The first breach of this frame, empty when there is none.
    std::string AfterFrame();
    // Why the board is not still: input blocked, a resolution loop, a fall blocker, a piece falling,
    // claimed, being destroyed or settling, an empty cell an enter point feeds; empty when it is still.
    static std::string WhyNotStill();

private:
    int lowestScore = 0;
    bool watchingScore = false;
};

}  // namespace Brisvale::Soak
