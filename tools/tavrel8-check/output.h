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
