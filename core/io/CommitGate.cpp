/*
 * Whichever call leaves Open first wins for good; repeating the winning call returns true again.
 */
#include "core/io/CommitGate.h"

bool CommitGate::enter()
{
    int expected = Open;
    return state.compare_exchange_strong(expected, Entered) || expected == Entered;
}

bool CommitGate::giveUp()
{
    int expected = Open;
    return state.compare_exchange_strong(expected, GivenUp) || expected == GivenUp;
}
