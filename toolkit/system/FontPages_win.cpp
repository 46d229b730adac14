/*
 * Does nothing, so that callers need no platform check of their own.
 */
#include "toolkit/system/FontPages.h"

void FontPages::release()
{}
