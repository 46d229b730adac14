#include "toolkit/system/PointerHider.h"

// X tells a window when the pointer leaves it without being asked.
void PointerHider::followLeaving(bool)
{}
