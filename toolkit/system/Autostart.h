#pragma once

#include <QString>

#include <optional>
#include <string>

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

// What the settings' value asks for: on, off, or nothing where the key is absent or unreadable,
// and the entry is left as it is.
std::optional<bool> choiceIn(const std::string& value);

// What a save writes, from the value the settings hold and the box: nothing where the box is not
// there to choose (a board without it would turn the school's off), nor where the settings never
// held the key and the box was left unticked, so that a key left out stays out.
std::optional<bool> choiceToSave(const std::string& held, bool ticked);

} // namespace autostart
