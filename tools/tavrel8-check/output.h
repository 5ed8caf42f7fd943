// Output gathered into one fixed buffer and handed to its stream in large
// pieces, remembering the first write that failed.
#ifndef TAVREL8_CHECK_OUTPUT_H
#define TAVREL8_CHECK_OUTPUT_H

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace tavrel8_check {

class Output {
 public:
  explicit Output(std::FILE *output);
  Output(const Output &) = delete;
  Output &operator=(const Output &) = delete;

  void write(std::string_view text);
  void put(char c);
  // Room for size bytes written straight into the buffer: one capacity
  // check for a whole row rather than one for each piece of it. Write
  // through the pointer returned, then commit() the end of what was
  // written; nothing else may write in between. The buffer grows for a
  // row larger than it.
  char *reserve(std::size_t size);
  void commit(const char *end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }
  // Writes out what is gathered; false if any write failed.
  bool flush();
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // the errno of the first failed write

 private:
  void check(bool written);

  std::FILE *output_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_OUTPUT_H
