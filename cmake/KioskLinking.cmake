# The one-file Linux program, built on the static Qt of tools/kiosk-qt.sh: the libraries a bare X
# machine may lack are linked in as well, from Debian's static builds of them. What stays shared
# is what any X machine has: the C and C++ runtimes, Xlib and xcb with their extensions,
# xkbcommon, fontconfig and FreeType with the zlib and libpng it loads; and libjpeg-turbo, as
# shared by the desktop's image libraries, one more package on a bare X machine.
foreach(library xcb-icccm xcb-image xcb-keysyms xcb-render-util xcb-util Xss)
  string(MAKE_C_IDENTIFIER ${library} variable)
  find_library(OMBRIK_STATIC_${variable} lib${library}.a REQUIRED)
endforeach()
foreach(part ICCCM IMAGE KEYSYMS RENDERUTIL UTIL)
  string(TOLOWER ${part} name)
  string(REPLACE "renderutil" "render_util" name ${name})
  if(TARGET XCB::${part})
    set_target_properties(XCB::${part} PROPERTIES IMPORTED_LOCATION ${OMBRIK_STATIC_xcb_${name}})
  endif()
endforeach()
# Static archives name what they use: xcb-image builds on xcb-util.
if(TARGET XCB::IMAGE)
  set_property(TARGET XCB::IMAGE APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${OMBRIK_STATIC_xcb_util})
endif()
set_target_properties(X11::Xss PROPERTIES IMPORTED_LOCATION ${OMBRIK_STATIC_Xss})
