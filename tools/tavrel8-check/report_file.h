// A report file replaced only by a whole report: written under a temporary
// name beside it and renamed into its place once whole, so that a run that
// fails or is stopped leaves the file the user had as it was.
#ifndef TAVREL8_CHECK_REPORT_FILE_H
#define TAVREL8_CHECK_REPORT_FILE_H

#include <cstdio>
#include <string>

namespace tavrel8_check {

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

#endif  // TAVREL8_CHECK_REPORT_FILE_H
