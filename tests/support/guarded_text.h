// A text buffer with canaries, to catch a text that is too long or a write
// past its terminator.
#ifndef TAVREL8_TESTS_GUARDED_TEXT_H
#define TAVREL8_TESTS_GUARDED_TEXT_H

#include <cstring>
#include <string>

namespace tavrel8_test {

class GuardedText {
 public:
  // Nine characters and the terminator: the longest text ("-1.2e-310").
  static constexpr std::size_t kLongestText = 10;
  static constexpr unsigned char kCanary = 0xA5;

  GuardedText() { std::memset(bytes_, kCanary, sizeof bytes_); }
  char *data() { return reinterpret_cast<char *>(bytes_); }
  const char *text() const { return reinterpret_cast<const char *>(bytes_); }

  // Empty when the text ends within its first ten bytes and every byte
  // after the terminator keeps its canary; else what went wrong.
  std::string overrun() const {
    const void *terminator = std::memchr(bytes_, '\0', sizeof bytes_);
    if (terminator == nullptr) return "no terminator within " + std::to_string(sizeof bytes_) + " bytes";
    const auto length = static_cast<std::size_t>(static_cast<const unsigned char *>(terminator) - bytes_);
    if (length + 1 > kLongestText) return "text of " + std::to_string(length) + " characters";
    for (std::size_t i = length + 1; i < sizeof bytes_; ++i) {
      if (bytes_[i] != kCanary) return "byte " + std::to_string(i) + " written after the terminator";
    }
    return {};
  }

 private:
  unsigned char bytes_[32];
};

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_GUARDED_TEXT_H
