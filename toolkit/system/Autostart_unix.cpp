/*
 * Answers false throughout, so that choiceToSave never gives a choice.
 */
#include "toolkit/system/Autostart.h"

namespace autostart {

bool isAvailable()
{
    return false;
}

bool apply(bool)
{
    return false;
}

} // namespace autostart
