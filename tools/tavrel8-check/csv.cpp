#include "csv.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__) && defined(__GNUC__)
#  include <emmintrin.h>
#endif

namespace tavrel8_check {

namespace {

// A blank around a field: a space, or a tab where it is not the delimiter.
bool isBlank(char c, char delimiter) {
  return c == ' ' || (c == '\t' && delimiter != '\t');
}

std::size_t skipBlanks(std::string_view record, std::size_t position, char delimiter) {
  while (position < record.size() && isBlank(record[position], delimiter)) ++position;
  return position;
}

std::string_view trimmed(std::string_view text, char delimiter) {
  const std::size_t first = skipBlanks(text, 0, delimiter);
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1], delimiter)) --last;
  return text.substr(first, last - first);
}

// The index of the quote closing the field whose opening quote is at open,
// or npos.
std::size_t closingQuote(std::string_view record, std::size_t open) {
  std::size_t quote = record.find('"', open + 1);
  while (quote != std::string_view::npos && quote + 1 < record.size() && record[quote + 1] == '"') {
    quote = record.find('"', quote + 2);
  }
  return quote;
}

// Splits the quoted field that opens at open; position moves to its end.
FieldProblem quotedField(std::string_view record, std::size_t open, char delimiter, std::size_t &position,
                         std::string_view &text) {
  const std::size_t close = closingQuote(record, open);
  if (close == std::string_view::npos) {
    text = record.substr(open + 1);
    position = record.size();
    return FieldProblem::kUnterminatedQuote;
  }
  text = record.substr(open + 1, close - open - 1);
  position = skipBlanks(record, close + 1, delimiter);
  if (position == record.size() || record[position] == delimiter) return FieldProblem::kNone;
  position = std::min(record.find(delimiter, position), record.size());
  return FieldProblem::kTextAfterQuote;
}

FieldProblem splitQuoted(std::string_view record, std::vector<Field> &fields, char delimiter) {
  fields.clear();
  FieldProblem problem = FieldProblem::kNone;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = position;
    const std::size_t first = skipBlanks(record, position, delimiter);
    std::string_view text;
    if (first < record.size() && record[first] == '"') {
      const FieldProblem found = quotedField(record, first, delimiter, position, text);
      if (problem == FieldProblem::kNone) problem = found;
    } else {
      position = std::min(record.find(delimiter, first), record.size());
      text = trimmed(record.substr(first, position - first), delimiter);
    }
    fields.push_back({record.substr(start, position - start), text});
    if (position >= record.size()) return problem;
    ++position;  // the delimiter
  }
}

// A field written member by member from registers: one built whole, or
// text copied from raw, goes through memory, and the load that follows the
// stores stalls on every field.
void addField(std::vector<Field> &fields, const char *start, std::size_t size) {
  fields.emplace_back();
  Field &field = fields.back();
  field.raw = std::string_view(start, size);
  field.text = std::string_view(start, size);
}

// Blanks, the quote and the control bytes are the bytes below this; a
// record without them needs nothing but its delimiters found. (A tab
// delimiter is one of them: such records take the full split.)
constexpr unsigned char kFirstPlainByte = '"' + 1;

#if defined(__SSE2__) && defined(__GNUC__)

// Sixteen bytes at a time on x86, where SSE2 is always there (the build
// asks for it on 32-bit x86 too).
constexpr std::size_t kBlockSize = 16;

// The bit of each byte of block below kFirstPlainByte, and of each
// delimiter.
struct BlockBytes {
  unsigned special;
  unsigned delimiters;
};

BlockBytes classify(const char *bytes, char delimiter) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes));
  // min(byte, '"') == byte: the byte is at most '"', as unsigned bytes.
  const __m128i atMostQuote = _mm_cmpeq_epi8(_mm_min_epu8(block, _mm_set1_epi8(kFirstPlainByte - 1)), block);
  return {static_cast<unsigned>(_mm_movemask_epi8(atMostQuote)),
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(delimiter))))};
}

std::size_t lowestSetBit(unsigned mask) {  // mask != 0
  return static_cast<std::size_t>(__builtin_ctz(mask));
}

#else

// Eight bytes at a time, the first in the lowest bits on every byte order:
// compilers make this one load.
constexpr std::size_t kWordSize = 8;
constexpr std::uint64_t kEachByte = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;

std::uint64_t loadWord(const char *bytes) {
  unsigned char b[kWordSize];
  std::memcpy(b, bytes, kWordSize);
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < kWordSize; ++i) word |= std::uint64_t{b[i]} << (8 * i);
  return word;
}

// The high bit of each byte of word equal to c, and of no other.
std::uint64_t bytesEqual(std::uint64_t word, char c) {
  const std::uint64_t x = word ^ (kEachByte * static_cast<unsigned char>(c));
  return ~(((x & kLowBits) + kLowBits) | x | kLowBits);
}

// Whether any byte of word is below limit (at most 0x80).
bool anyByteBelow(std::uint64_t word, unsigned char limit) {
  return ((word - kEachByte * limit) & ~word & kHighBits) != 0;
}

// The index of the lowest byte whose high bit mask has set (mask not 0), by
// de Bruijn's sequence: standard C++17 has no count of trailing zeros.
std::size_t lowestByte(std::uint64_t mask) {
  static constexpr unsigned char kBitIndex[64] = {0,  1,  48, 2,  57, 49, 28, 3,  61, 58, 50, 42, 38, 29, 17, 4,
                                                  62, 55, 59, 36, 53, 51, 43, 22, 45, 39, 33, 30, 24, 18, 12, 5,
                                                  63, 47, 56, 27, 60, 41, 37, 16, 54, 35, 52, 21, 44, 32, 23, 11,
                                                  46, 26, 40, 15, 34, 20, 31, 10, 25, 14, 19, 9,  13, 8,  7,  6};
  constexpr std::uint64_t kDeBruijn = 0x03F79D71B4CB0A89u;
  const std::uint64_t lowest = mask & (~mask + 1);
  return kBitIndex[(lowest * kDeBruijn) >> 58] / 8;
}

constexpr std::size_t kBlockSize = kWordSize;

struct BlockBytes {
  std::uint64_t special;
  std::uint64_t delimiters;
};

BlockBytes classify(const char *bytes, char delimiter) {
  const std::uint64_t word = loadWord(bytes);
  return {anyByteBelow(word, kFirstPlainByte) ? 1u : 0u, bytesEqual(word, delimiter)};
}

std::size_t lowestSetBit(std::uint64_t mask) {
  return lowestByte(mask);
}

#endif

}  // namespace

// Most records hold no quote and no blank: their delimiters are found a
// block of bytes at a time. Any other record, or one with a control byte,
// takes the full split.
FieldProblem splitFields(std::string_view record, std::vector<Field> &fields, char delimiter) {
  fields.clear();
  const char *const data = record.data();
  const std::size_t size = record.size();
  // The last bytes padded with a plain one, so that no load reads beyond the record.
  char tail[kBlockSize];
  std::memset(tail, 'x', kBlockSize);
  const std::size_t whole = size - size % kBlockSize;
  std::memcpy(tail, data + whole, size - whole);
  std::size_t start = 0;
  for (std::size_t offset = 0; offset < size; offset += kBlockSize) {
    const BlockBytes block = classify(offset < whole ? data + offset : tail, delimiter);
    if (block.special != 0) return splitQuoted(record, fields, delimiter);
    for (auto delimiters = block.delimiters; delimiters != 0; delimiters &= delimiters - 1) {
      const std::size_t at = offset + lowestSetBit(delimiters);
      addField(fields, data + start, at - start);
      start = at + 1;
    }
  }
  addField(fields, data + start, size - start);
  return FieldProblem::kNone;
}

bool isDelimiter(char c) {
  return std::any_of(std::begin(kDelimiters), std::end(kDelimiters), [c](char delimiter) { return c == delimiter; });
}

const char *delimiterName(char delimiter) {
  switch (delimiter) {
    case ';':
      return "';'";
    case '\t':
      return "tab";
    default:
      break;
  }
  return "','";
}

const char *describe(FieldProblem problem) {
  switch (problem) {
    case FieldProblem::kNone:
      break;
    case FieldProblem::kUnterminatedQuote:
      return "a quoted field has no closing quote";
    case FieldProblem::kTextAfterQuote:
      return "text follows the closing quote of a field";
  }
  return "no problem";
}

}  // namespace tavrel8_check
