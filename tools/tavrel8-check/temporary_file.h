// Files that hold a report while it grows: one removed when it is closed,
// and one renamed into the place of the report's file once it is whole, so
// that a run that fails or is stopped leaves the file the user had as it
// was.
#ifndef TAVREL8_CHECK_TEMPORARY_FILE_H
#define TAVREL8_CHECK_TEMPORARY_FILE_H

#include <cstdio>
#include <memory>
#include <string>

namespace tavrel8_check {

struct FileCloser {
  void operator()(std::FILE *file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opened for writing and reading back in binary mode; null with errno set
// when no such file can be made.
FileHandle openTemporaryFile();

// A report written to a file by name: under a temporary name beside it, and
// renamed into place only once it is whole.
class ReportFile {
 public:
  ReportFile() = default;
  ReportFile(const ReportFile &) = delete;
  ReportFile &operator=(const ReportFile &) = delete;
  // Removes the temporary file unless it was committed.
  ~ReportFile();

  // Opens the report: a temporary file in path's folder with the mode that
  // path has (or that a new file gets), or, when path names something other
  // than a regular file (a terminal, a pipe, /dev/null), path itself, which
  // no rename could replace. False, with errno set, if it cannot be made,
  // or if path is a folder or a file that may not be written.
  bool open(const std::string &path);
  std::FILE *file() const { return file_; }

  // Closes the report and puts it in place of path; false, with errno set,
  // if that fails, the temporary file then removed.
  bool commit();
  // Closes the report and removes the temporary file.
  void discard();

 private:
  std::FILE *file_ = nullptr;
  std::string path_;
  std::string temporary_;  // empty when path itself is written
};

// Whether path names the same file as the open descriptor: the same regular
// file (device and inode, or what Windows has for them). False when either
// is missing or is no regular file: two uses of /dev/null are no conflict.
bool isSameFile(const char *path, int descriptor);

// Whether two paths name the same regular file.
bool isSameFile(const char *path, const char *other);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_TEMPORARY_FILE_H
