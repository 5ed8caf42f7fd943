#include "standard_streams.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#  include <fcntl.h>
#  include <io.h>
#else
#  include <fcntl.h>
#  include <unistd.h>
#endif

namespace tavrel8_check {

void useBinaryStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

void holdClosedStandardDescriptors() {
#ifndef _WIN32
  for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number, which is this one, the ones below being open.
    // Opened for the other direction, so that reading standard input or
    // writing standard output fails as before. Without /dev/null nothing is
    // held, and the checker runs as it would have.
    const int placeholder = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (placeholder != descriptor && placeholder != -1) close(placeholder);
  }
#endif
}

}  // namespace tavrel8_check
