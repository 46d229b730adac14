#include "toolkit/system/FontPages.h"

void fontpages::release()
{}
