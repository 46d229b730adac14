#pragma once

// What the program sets for Qt before the application object is made: environment variables (a
// variable the user has set is left as it is) and, on Linux, how the allocator gives memory back.
namespace processenvironment {

void prepareForQt();

} // namespace processenvironment
