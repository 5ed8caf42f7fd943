// UTF-8 as the reports that must hold it read their input: each sequence
// that is not UTF-8 is found, so that it can be replaced by U+FFFD.
#ifndef TAVREL8_CHECK_UTF8_H
#define TAVREL8_CHECK_UTF8_H

#include <cstddef>
#include <string_view>

namespace tavrel8_check {

// U+FEFF in UTF-8, which spreadsheets write at the start of a UTF-8 file
// and look for when they open one.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// U+FFFD REPLACEMENT CHARACTER in UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Utf8Sequence {
  std::size_t length;  // at least 1
  bool valid;
};

// The sequence that text (not empty) starts with: one character, or, when
// text does not start with one, the longest start of a sequence that could
// have become one (at least a byte): Unicode's "maximal subpart", so that
// each such piece becomes one U+FFFD, as most decoders replace them.
// Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
Utf8Sequence nextUtf8Sequence(std::string_view text);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_UTF8_H
