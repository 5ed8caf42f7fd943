#include "output.h"

#include <cerrno>
#include <cstring>

namespace tavrel8_check {

namespace {

// Output is handed to the stream in pieces this large, few enough calls that
// their cost vanishes beside the checks.
constexpr std::size_t kOutputBufferSize = std::size_t{1} << 16;

}  // namespace

Output::Output(std::FILE *output) : output_(output), buffer_(kOutputBufferSize) {}

void Output::write(std::string_view text) {
  if (text.size() > buffer_.size() - used_) {
    flush();
    if (text.size() > buffer_.size()) {
      check(std::fwrite(text.data(), 1, text.size(), output_) == text.size());
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void Output::put(char c) {
  if (used_ == buffer_.size()) flush();
  buffer_[used_++] = c;
}

char *Output::reserve(std::size_t size) {
  if (size > buffer_.size() - used_) {
    flush();
    if (size > buffer_.size()) buffer_.resize(size);
  }
  return buffer_.data() + used_;
}

bool Output::flush() {
  check(std::fwrite(buffer_.data(), 1, used_, output_) == used_);
  used_ = 0;
  check(std::fflush(output_) == 0);
  return !failed();
}

void Output::check(bool written) {
  if (!written && error_ == 0) error_ = errno != 0 ? errno : EIO;
}

}  // namespace tavrel8_check
