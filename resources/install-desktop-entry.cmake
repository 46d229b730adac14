# Installs the desktop entry SOURCE into FOLDER with Exec and Icon naming the installed program
# and icon by their full paths, since no PATH holds the folder. Run by `cmake --install`.
get_filename_component(folder "${FOLDER}" ABSOLUTE)

# Exec quoting: an argument holding a reserved character goes in double quotes, inside which ",
# `, $ and \ take a backslash; % is written twice. Then, as in any string of a key file, each
# backslash is written twice.
set(exec "${folder}/ombrik-countdown")
if(exec MATCHES "[ \t\n\"'\\\\<>~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "\\" "\\\\" icon "${folder}/ombrik-countdown.png")

file(READ "${SOURCE}" entry)
string(REPLACE "\nExec=ombrik-countdown\n" "\nExec=${exec}\n" entry "${entry}")
string(REPLACE "\nIcon=ombrik-countdown\n" "\nIcon=${icon}\n" entry "${entry}")
set(destination "$ENV{DESTDIR}${folder}/ombrik-countdown.desktop")
message(STATUS "Installing: ${destination}")
file(WRITE "${destination}" "${entry}")
