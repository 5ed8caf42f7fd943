// A file that holds a report while it grows, removed when it is closed.
#ifndef TAVREL8_CHECK_TEMPORARY_FILE_H
#define TAVREL8_CHECK_TEMPORARY_FILE_H

#include <cstdio>
#include <memory>

namespace tavrel8_check {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opened for writing and reading back in binary mode; null with errno set
// when no such file can be made.
FileHandle openTemporaryFile();

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_TEMPORARY_FILE_H
