// Text written into a caller's fixed buffer: what does not fit is cut off,
// and the length the whole text would have is still counted, so that a
// caller can tell a cut text and no allocation is ever needed.
#ifndef TAVREL8_EXPLAIN_TEXT_WRITER_H
#define TAVREL8_EXPLAIN_TEXT_WRITER_H

#include <cstddef>
#include <cstring>
#include <string_view>

namespace tavrel8_explain {

class TextWriter {
 public:
  // buffer holds capacity bytes, one of them kept for the terminator; a
  // null buffer or a capacity of 0 receives nothing.
  TextWriter(char *buffer, std::size_t capacity)
      : buffer_(buffer), room_(buffer == nullptr || capacity == 0 ? 0 : capacity - 1) {
    if (buffer_ != nullptr && capacity != 0) buffer_[0] = '\0';
  }

  void write(std::string_view text) {
    if (written_ < room_) {
      const std::size_t copied = text.size() < room_ - written_ ? text.size() : room_ - written_;
      std::memcpy(buffer_ + written_, text.data(), copied);
      written_ += copied;
      buffer_[written_] = '\0';
    }
    length_ += text.size();
  }

  // The length of the whole text, written or not, without its terminator.
  std::size_t length() const { return length_; }

 private:
  char *buffer_;
  std::size_t room_;
  std::size_t written_ = 0;
  std::size_t length_ = 0;
};

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_TEXT_WRITER_H
