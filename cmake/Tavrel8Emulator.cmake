# A cross build whose toolchain names an emulator, possibly a command of
# several words (qemu-aarch64 -L /usr/aarch64-linux-gnu), gets it as one
# program, build/.../run: the tests hand it to tools and scripts as one word,
# and a person runs a built program with it by hand.
set(TAVREL8_EMULATOR_COMMAND "")
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
  string(REPLACE "'" "'\\''" word "${word}")
  string(APPEND TAVREL8_EMULATOR_COMMAND " '${word}'")
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/emulator-run.sh.in" "${PROJECT_BINARY_DIR}/run" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/run")
