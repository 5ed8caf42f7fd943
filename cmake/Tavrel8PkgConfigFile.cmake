# Run at install time: writes tavrel8_math.pc from TAVREL8_PC_TEMPLATE with
# the install's prefix (CMAKE_INSTALL_PREFIX, without DESTDIR) for
# @TAVREL8_INSTALL_PREFIX@, stages it in TAVREL8_PC_STAGING_DIR and installs
# it into TAVREL8_PC_INSTALL_DIR (relative to the prefix or absolute).
cmake_path(NORMAL_PATH CMAKE_INSTALL_PREFIX OUTPUT_VARIABLE TAVREL8_INSTALL_PREFIX)
string(REGEX REPLACE "(.)/$" "\\1" TAVREL8_INSTALL_PREFIX "${TAVREL8_INSTALL_PREFIX}")
# One staged file per prefix, so that installs into several at once do not
# write over each other's.
string(MD5 tavrel8_prefix_hash "${TAVREL8_INSTALL_PREFIX}")
set(tavrel8_staged "${TAVREL8_PC_STAGING_DIR}/${tavrel8_prefix_hash}/tavrel8_math.pc")
configure_file("${TAVREL8_PC_TEMPLATE}" "${tavrel8_staged}" @ONLY)
if(NOT IS_ABSOLUTE "${TAVREL8_PC_INSTALL_DIR}")
  set(TAVREL8_PC_INSTALL_DIR "${CMAKE_INSTALL_PREFIX}/${TAVREL8_PC_INSTALL_DIR}")
endif()
file(INSTALL DESTINATION "${TAVREL8_PC_INSTALL_DIR}" TYPE FILE FILES "${tavrel8_staged}")
