#pragma once

#include <atomic>

// Whether a save held up by its folder may still land. The one who waits for the save can give up
// on it; a save that has not begun to replace its file by then never does, and one that has is
// said to have begun, so that nobody is told "nothing was saved" of a file that then changes.
class CommitGate {
public:
    // The saver, just before it replaces the file: false once the save was given up.
    bool enter();
    // The one waiting: false where the replacing has begun already, so the save may land.
    bool giveUp();
    bool givenUp() const { return state == GivenUp; }

private:
    enum State { Open, Entered, GivenUp };
    std::atomic<int> state{Open};
};
