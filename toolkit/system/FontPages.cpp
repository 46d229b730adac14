/*
 * Releases the font pages once, at the first idle second after use.
 */
#include "toolkit/system/FontPages.h"

#include <utility>

void FontPages::second(bool inUse)
{
    if (inUse)
        touched = true;
    else if (std::exchange(touched, false))
        release();
}
