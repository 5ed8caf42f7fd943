# The Windows form of the library: tavrel8_math.dll with the two checks at
# fixed ordinals under undecorated names, its version record, and no run-time
# DLL of the compiler, so that a host needs this one file.

# Bytes of arguments each check removes from the stack under __stdcall on
# 32-bit Windows: three doubles and a pointer; four doubles and two pointers.
set(TAVREL8_ABS_ARGUMENT_BYTES 28)
set(TAVREL8_PROC_ARGUMENT_BYTES 40)

# 32-bit MinGW: the compiler names a __stdcall function name@bytes. ld finds
# the undecorated names of tavrel8_math.def through its stdcall fix-up, but
# would write the import library under those undecorated names too, which a
# host compiled against the header (asking for name@bytes) cannot link.
# dlltool writes it from the decorated names instead, still importing the
# undecorated ones.
function(tavrel8_write_stdcall_import_library target def_file)
  file(READ "${def_file}" exports)
  string(REGEX REPLACE "(tavrel8Math_povCheckValueAbs)( +@1)" "\\1@${TAVREL8_ABS_ARGUMENT_BYTES}\\2" exports "${exports}")
  string(REGEX REPLACE "(tavrel8Math_povCheckValueProc)( +@2)" "\\1@${TAVREL8_PROC_ARGUMENT_BYTES}\\2" exports "${exports}")
  if(NOT exports MATCHES "@${TAVREL8_ABS_ARGUMENT_BYTES} +@1" OR NOT exports MATCHES "@${TAVREL8_PROC_ARGUMENT_BYTES} +@2")
    message(FATAL_ERROR "${def_file} no longer lists both checks at ordinals 1 and 2")
  endif()
  set(decorated_def "${CMAKE_CURRENT_BINARY_DIR}/${target}-stdcall.def")
  file(WRITE "${decorated_def}" "${exports}")

  if(NOT CMAKE_DLLTOOL)
    message(FATAL_ERROR "32-bit MinGW builds need dlltool to write the import library")
  endif()
  # dlltool names the library's internal symbols after the output path: run
  # it beside the library, so that no build path ends up in what is shipped.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_DLLTOOL}" --input-def "${decorated_def}" --dllname "$<TARGET_FILE_NAME:${target}>"
            --kill-at --temp-prefix "${target}" --output-lib "$<TARGET_LINKER_FILE_NAME:${target}>"
    WORKING_DIRECTORY "$<TARGET_LINKER_FILE_DIR:${target}>"
    COMMENT "Writing the __stdcall import library of ${target}"
    VERBATIM)
endfunction()

function(tavrel8_make_windows_dll target)
  set(def_file "${PROJECT_SOURCE_DIR}/tavrel8_math.def")
  target_sources(${target} PRIVATE "${def_file}" "${PROJECT_SOURCE_DIR}/tavrel8_math.rc")
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE "LINKER:--enable-stdcall-fixup")
    tavrel8_write_stdcall_import_library(${target} "${def_file}")
  endif()
endfunction()
