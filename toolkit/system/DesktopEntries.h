#pragma once

// The desktop entries that start this program on Linux, kept naming it where its folder now is,
// at each start: a folder copied to a board or moved elsewhere then starts from its menu and
// autostart entries again after its first start there. They are the folder's own
// (ombrik-countdown.desktop, as an install lays it out), and the copies of it in the user's
// autostart and menu folders whose program is gone; a copy that names a program still there is
// another folder's, and stays as it is.
namespace desktopentries {

void keepInLine();

} // namespace desktopentries
