#pragma once

// The environment the program sets for Qt, before the application object is made. A variable
// the user has set is left as it is.
namespace processenvironment {

void prepareForQt();

} // namespace processenvironment
