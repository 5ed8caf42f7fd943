#include "byte_source.h"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace tavrel8_check {

namespace {

// _read takes an unsigned count, so one read asks for no more than this.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

}  // namespace

std::size_t DescriptorSource::read(char *destination, std::size_t size) {
  if (error_ != 0) return 0;
  if (flushBeforeWaiting_ != nullptr) flushBeforeWaiting_->flush();
  size = std::min(size, kLargestRead);
  for (;;) {
#ifdef _WIN32
    const int got = _read(descriptor_, destination, static_cast<unsigned>(size));
#else
    const ssize_t got = ::read(descriptor_, destination, size);
#endif
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) {
      error_ = errno != 0 ? errno : EIO;
      return 0;
    }
  }
}

}  // namespace tavrel8_check
