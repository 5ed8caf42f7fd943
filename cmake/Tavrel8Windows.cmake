# The Windows form of the library: tavrel8_math.dll with the two checks at
# fixed ordinals under undecorated names, its version record, and no run-time
# DLL of the compiler, so that a host needs this one file.

# Bytes of arguments each check removes from the stack under __stdcall on
# 32-bit Windows: three doubles and a pointer; four doubles and two pointers.
set(TAVREL8_ABS_ARGUMENT_BYTES 28)
set(TAVREL8_PROC_ARGUMENT_BYTES 40)

# 32-bit: the compiler names a __stdcall function name@bytes. Import
# libraries map those names to the DLL's undecorated ones; they are written
# from this copy of the export list with the decorated names.
function(tavrel8_decorate_stdcall_exports target def_file decorated_def_var)
  file(READ "${def_file}" exports)
  string(REGEX REPLACE "(tavrel8Math_povCheckValueAbs)( +@1)" "\\1@${TAVREL8_ABS_ARGUMENT_BYTES}\\2" exports "${exports}")
  string(REGEX REPLACE "(tavrel8Math_povCheckValueProc)( +@2)" "\\1@${TAVREL8_PROC_ARGUMENT_BYTES}\\2" exports "${exports}")
  if(NOT exports MATCHES "@${TAVREL8_ABS_ARGUMENT_BYTES} +@1" OR NOT exports MATCHES "@${TAVREL8_PROC_ARGUMENT_BYTES} +@2")
    message(FATAL_ERROR "${def_file} no longer lists both checks at ordinals 1 and 2")
  endif()
  set(decorated_def "${CMAKE_CURRENT_BINARY_DIR}/${target}-stdcall.def")
  file(WRITE "${decorated_def}" "${exports}")
  set(${decorated_def_var} "${decorated_def}" PARENT_SCOPE)
endfunction()

# 32-bit MinGW: ld finds the undecorated names of tavrel8_math.def through its
# stdcall fix-up, but would write the import library under those undecorated
# names too, which a host compiled against the header (asking for name@bytes)
# cannot link. dlltool writes it from the decorated names instead, still
# importing the undecorated ones.
function(tavrel8_write_stdcall_import_library target decorated_def)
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

# Hosts built with Microsoft's tools link an import library in their own
# format, NAME.lib, which LLVM's dlltool writes beside MinGW's from the export
# list (on 32-bit the decorated one; -k then imports the undecorated names).
# The target property TAVREL8_MSVC_IMPORT_LIBRARY names the file for the
# install rules and the tests.
function(tavrel8_write_msvc_import_library target def_file)
  find_program(TAVREL8_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
  if(NOT TAVREL8_LLVM_DLLTOOL)
    message(FATAL_ERROR "MinGW builds need llvm-dlltool (Debian: llvm) to write the import library for MSVC hosts")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(machine i386)
  else()
    set(machine i386:x86-64)
  endif()
  set(library "$<TARGET_LINKER_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.lib")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${TAVREL8_LLVM_DLLTOOL}" -m ${machine} -d "${def_file}" -D "$<TARGET_FILE_NAME:${target}>" -k
            -l "${library}"
    COMMENT "Writing the MSVC import library of ${target}"
    VERBATIM)
  set_target_properties(${target} PROPERTIES TAVREL8_MSVC_IMPORT_LIBRARY "${library}")
endfunction()

function(tavrel8_make_windows_dll target)
  set(def_file "${PROJECT_SOURCE_DIR}/tavrel8_math.def")
  # The version record says the project's version, from project().
  set(version_record "${PROJECT_BINARY_DIR}/tavrel8_math.rc")
  configure_file("${PROJECT_SOURCE_DIR}/tavrel8_math.rc.in" "${version_record}" @ONLY)
  target_sources(${target} PRIVATE "${def_file}" "${version_record}")
  set_target_properties(${target} PROPERTIES PREFIX "")
  set(import_def "${def_file}")
  if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE "LINKER:--enable-stdcall-fixup")
    tavrel8_decorate_stdcall_exports(${target} "${def_file}" import_def)
    tavrel8_write_stdcall_import_library(${target} "${import_def}")
  endif()
  # MSVC's linker writes the .lib itself. MinGW builds write it for the
  # package and the tests only: a project that just adds this one needs no
  # LLVM.
  if(MINGW AND (TAVREL8_MATH_INSTALL OR TAVREL8_MATH_BUILD_TESTS))
    tavrel8_write_msvc_import_library(${target} "${import_def}")
  endif()
endfunction()
