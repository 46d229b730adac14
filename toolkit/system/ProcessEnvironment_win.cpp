#include "toolkit/system/ProcessEnvironment.h"

namespace processenvironment {

// Qt's Windows platform needs neither the X nor the session bus settings.
void prepareForQt()
{}

} // namespace processenvironment
