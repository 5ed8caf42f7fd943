#include "temporary_file.h"

#ifdef _WIN32
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>

#  include <cerrno>
#endif

namespace tavrel8_check {

#ifdef _WIN32

// The C runtime's tmpfile() makes its file in the root folder of the current
// drive, which a user without administrator rights may not write to; the
// user's folder for temporary files takes it instead.
FileHandle openTemporaryFile() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) {
    errno = ENOENT;
    return nullptr;
  }
  wchar_t path[MAX_PATH];
  if (GetTempFileNameW(folder, L"tv8", 0, path) == 0) {
    errno = EACCES;
    return nullptr;
  }
  // D: removed when closed, by the system also when the program dies first.
  std::FILE *file = _wfopen(path, L"w+bD");
  if (file == nullptr) {
    const int error = errno;
    DeleteFileW(path);
    errno = error;
  }
  return FileHandle(file);
}

#else

FileHandle openTemporaryFile() {
  return FileHandle(std::tmpfile());
}

#endif

}  // namespace tavrel8_check
