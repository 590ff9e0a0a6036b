# The package's machine-readable copyright file, made from LICENSE:
#   cmake -DLICENSE=... -DOUT=... -P make_copyright.cmake
# The copyright line becomes the Copyright field, the rest of the text after
# it the licence, one blank indented, an empty line as " .".
file(STRINGS "${LICENSE}" lines)
set(holder "")
set(text "")
set(in_text FALSE)
set(pending_gap FALSE)
foreach(line IN LISTS lines)
  if(NOT holder AND line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder "${CMAKE_MATCH_1}")
    set(in_text TRUE)
  elseif(in_text)
    if(line STREQUAL "")
      if(NOT text STREQUAL "")
        set(pending_gap TRUE)
      endif()
    else()
      if(pending_gap)
        string(APPEND text " .\n")
        set(pending_gap FALSE)
      endif()
      string(APPEND text " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT holder OR text STREQUAL "")
  message(FATAL_ERROR "${LICENSE}: no \"Copyright (c) ...\" line followed by the licence")
endif()
file(WRITE "${OUT}"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: PrintWarden\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  "${text}")
