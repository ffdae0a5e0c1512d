# cmake -DLOGO=SplashLogo.svg -DICON=OUT.svg -DRSVG_CONVERT=... -DSIZES=16,32,... -P MakeIcon.cmake
# The desktop icon is the splash logo without its lettering: the little board with an arrow feeding
# it, framed square. The PNGs of the hicolor theme are drawn from that SVG at each size.
file(READ "${LOGO}" svg)
string(REGEX REPLACE "<svg [^>]*>" "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"300\" viewBox=\"300 4 300 300\">" svg "${svg}")
string(REGEX REPLACE "<!--[^>]*-->\n?" "" svg "${svg}")
# The name is the lettering's group, the last of the file.
string(REGEX REPLACE "  <g font-family=.*</g>\n" "" svg "${svg}")
if(svg MATCHES "<text")
  message(FATAL_ERROR "MakeIcon: the splash logo's lettering was not found in ${LOGO}")
endif()
file(WRITE "${ICON}" "${svg}")
get_filename_component(dir "${ICON}" DIRECTORY)
string(REPLACE "," ";" SIZES "${SIZES}")
foreach(size ${SIZES})
  file(MAKE_DIRECTORY "${dir}/${size}")
  execute_process(COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --keep-aspect-ratio
                          --output "${dir}/${size}/edgewise.png" "${ICON}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "MakeIcon: rsvg-convert failed at ${size} px")
  endif()
endforeach()
