#pragma once

#include <QString>

// Whether the program starts at the user's login, as the settings' kaiji_qidong says: the
// current user's Run entry on Windows, one for each program folder, so that two folders do not
// clash and turning one off leaves the other's and every other program's entry alone.
namespace autostart {

// Whether this system has such an entry (Windows); elsewhere the session starts the program.
bool isAvailable();

// The entry's name for the program at `program`: its own, whatever the letter case of its path.
QString entryName(const QString& program);

// Puts this program's entry in place, or takes it away; false where the system refused.
bool apply(bool on);

} // namespace autostart
