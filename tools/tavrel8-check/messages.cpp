/*
 * Turns raw input into printable text and writes one-line messages to the error stream, flushing
 * gathered output first. Message text is printed as given, so callers pass input through
 * quotedInput beforehand.
 */
#include "messages.h"

namespace tavrel8_check {

std::string escaped(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, compare below 0x20 and be
    // escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      result += "\\x";
      result += kHexDigits[byte >> 4];
      result += kHexDigits[byte & 0xF];
    } else {
      result += c;
    }
  }
  return result;
}

std::string quotedInput(std::string_view text) {
  const bool cut = text.size() > kMaxQuotedLength;
  // The cut precedes escaping, so 40 control bytes still print as 160 characters.
  return "'" + escaped(text.substr(0, kMaxQuotedLength)) + (cut ? "...'" : "'");
}

void Diagnostics::report(std::string_view message) {
  if (flushFirst_ != nullptr) flushFirst_->flush();
  std::fprintf(errors_, "tavrel8-check: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(errors_);
}

void Diagnostics::report(std::string_view source, unsigned long long line, std::string_view message) {
  if (flushFirst_ != nullptr) flushFirst_->flush();
  const std::string name = escaped(source);
  std::fprintf(errors_, "tavrel8-check: %s:%llu: %.*s\n", name.c_str(), line, static_cast<int>(message.size()),
               message.data());
  std::fflush(errors_);
}

void Diagnostics::statusLine(std::string_view text) {
  if (flushFirst_ != nullptr) flushFirst_->flush();
  // The precision bounds the read, as a string_view need not end in a null.
  std::fprintf(errors_, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(errors_);
}

}  // namespace tavrel8_check
