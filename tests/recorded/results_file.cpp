/*
 * Writes the inputs and answers of the two checks as lines of text, and reads such a file back
 * into sets of records. Doubles travel as the 16 hexadecimal digits of their bits, so NaN payloads
 * and the sign of zero survive. A writer must put out a set line, then its records, and last an
 * end line with the total. The reader accepts a file only if that total matches and nothing
 * follows; otherwise it returns no sets and a message.
 */
#include "recorded/results_file.h"

#include <cstring>
#include <memory>

#include "support/exact_print.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

constexpr int kHexDigitsOfADouble = 16;
// Far longer than any record line (about 100 characters).
constexpr int kLineCapacity = 256;

// Takes lower case only, which is what "%016llx" writes. Anything else gives -1, including the
// terminator of a short line.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the space-separated fields of one record line, in order.
class FieldReader {
 public:
  // Keeps the pointer and copies nothing, so the line must outlive the reader. A failed read may
  // already have moved next_, even past the terminator, so no read may follow a false.
  explicit FieldReader(const char *text) : next_(text) {}

  bool bits(std::uint64_t &destination) {
    if (!separator()) return false;
    destination = 0;
    for (int i = 0; i < kHexDigitsOfADouble; ++i) {
      // The terminator is not a digit, so a field cut short ends the loop before anything beyond
      // the line is read.
      const int digit = hexDigitValue(*next_++);
      if (digit < 0) return false;
      // The shift binds tighter than the or: digits 4, 0, 1 build 0x4, 0x40, 0x401.
      destination = destination << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
  }

  bool number(double &destination) {
    std::uint64_t pattern = 0;
    if (!bits(pattern)) return false;
    destination = fromBits(pattern);
    return true;
  }

  bool verdict(int &destination) {
    // One digit is taken. In "10" the 0 stays behind and fails the next field's separator or
    // atEnd().
    if (!separator() || (*next_ != '0' && *next_ != '1')) return false;
    destination = *next_++ - '0';
    return true;
  }

  // A text in double quotes; the texts hold no quote.
  bool text(std::string &destination) {
    // Spaces inside the quotes belong to the text: "   1.5" keeps its padding.
    if (!separator() || *next_++ != '"') return false;
    const char *close = std::strchr(next_, '"');
    if (close == nullptr) return false;
    destination.assign(next_, close);
    next_ = close + 1;
    return true;
  }

  bool atEnd() const { return *next_ == '\0'; }

 private:
  // Exactly one space, consumed whether or not it matches.
  bool separator() { return *next_++ == ' '; }
  const char *next_;
};

bool readAbsolute(const char *fields, AbsoluteRecord &record) {
  FieldReader read(fields);
  AbsoluteInput &in = record.input;
  // && runs left to right and stops at the first failure, so this chain fixes the field order,
  // which must match writeAbsolute.
  return read.number(in.value) && read.number(in.reference) && read.number(in.limit) &&
         read.verdict(record.answer.verdict) && read.bits(record.answer.deviationBits) && read.atEnd();
}

bool readPercentage(const char *fields, PercentageRecord &record) {
  FieldReader read(fields);
  PercentageInput &in = record.input;
  // The order is scale, reference, value, limit, as in writePercentage.
  return read.number(in.scale) && read.number(in.reference) && read.number(in.value) && read.number(in.limitPercent) &&
         read.verdict(record.answer.verdict) && read.text(record.answer.limitText) &&
         read.text(record.answer.deviationText) && read.atEnd();
}

bool startsWith(const char *line, const char *prefix) {
  return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

void writeBits(std::FILE *out, double x) {
  // The leading space is the one separator() expects. The cast gives "%llx" its exact type on
  // platforms where std::uint64_t is another one.
  std::fprintf(out, " %016llx", static_cast<unsigned long long>(bitsOf(x)));
}

}  // namespace

AbsoluteAnswer answerAbsolute(const AbsoluteInput &in) {
  double deviation = 0.0;
  const int verdict = tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &deviation);
  // Bits rather than a double, because a NaN never compares equal to itself and -0 equals +0.
  return {verdict, bitsOf(deviation)};
}

PercentageAnswer answerPercentage(const PercentageInput &in) {
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  const int verdict =
      tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText);
  return {verdict, limitText, deviationText};
}

RecordedFile readRecordedFile(const char *path) {
  RecordedFile file;
  // The deleter closes the file on every return below, and is not called when fopen gave null.
  const std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::fopen(path, "rb"), std::fclose);
  if (!in) return {{}, std::string("cannot open ") + path};
  char line[kLineCapacity];
  int number = 0;
  long long records = 0;
  while (std::fgets(line, sizeof line, in.get()) != nullptr) {
    ++number;
    // Finds the newline, or the terminator if there is none. The latter means a line too long for
    // the buffer or a last line cut short.
    const std::size_t length = std::strcspn(line, "\n");
    // The message of a fault on this line: "PATH:LINE: what".
    const auto fault = [&](const std::string &what) {
      return RecordedFile{{}, std::string(path) + ":" + std::to_string(number) + ": " + what};
    };
    if (line[length] != '\n') return fault("no line end");
    line[length] = '\0';
    if (line[0] == '#') continue;
    if (startsWith(line, "set ")) {
      file.sets.push_back({line + 4, {}, {}});
      continue;
    }
    if (startsWith(line, "end ")) {
      // Compared as text, so after 5 records only "end 5" passes, not "end 05".
      if (std::to_string(records) != line + 4)
        return fault(std::string("the file says ") + (line + 4) + " records, not " + std::to_string(records));
      // Even a comment or an empty line after the end is refused.
      if (std::fgets(line, sizeof line, in.get()) != nullptr) return fault("lines after the end");
      return file;
    }
    if (file.sets.empty()) return fault("a record before the first set");
    RecordedSet &set = file.sets.back();
    if (startsWith(line, "abs")) {
      AbsoluteRecord record{number, {}, {}};
      // Skips the tag but leaves the space after it for the first separator().
      if (!readAbsolute(line + 3, record)) return fault(std::string("not an abs record: ") + line);
      set.absolute.push_back(record);
    } else if (startsWith(line, "pct")) {
      PercentageRecord record{number, {}, {}};
      if (!readPercentage(line + 3, record)) return fault(std::string("not a pct record: ") + line);
      set.percentage.push_back(record);
    } else {
      return fault(std::string("not a record: ") + line);
    }
    // Reached by accepted records alone; comments and set lines continue earlier. Both kinds count
    // together, across sets.
    ++records;
  }
  // fgets returns null for an error and for the end of the file alike, so the two are told apart
  // here. Success returns from the end line only.
  if (std::ferror(in.get())) return {{}, std::string(path) + ": read error"};
  return {{}, std::string(path) + ": no end line: the file is cut"};
}

void writeSet(std::FILE *out, const char *name) {
  std::fprintf(out, "set %s\n", name);
}

void writeAbsolute(std::FILE *out, const AbsoluteInput &in, const AbsoluteAnswer &answer) {
  std::fputs("abs", out);
  writeBits(out, in.value);
  writeBits(out, in.reference);
  writeBits(out, in.limit);
  std::fprintf(out, " %d %016llx\n", answer.verdict, static_cast<unsigned long long>(answer.deviationBits));
}

void writePercentage(std::FILE *out, const PercentageInput &in, const PercentageAnswer &answer) {
  std::fputs("pct", out);
  writeBits(out, in.scale);
  writeBits(out, in.reference);
  writeBits(out, in.value);
  writeBits(out, in.limitPercent);
  // The quotes keep the padding readable as one field.
  std::fprintf(out, " %d \"%s\" \"%s\"\n", answer.verdict, answer.limitText.c_str(), answer.deviationText.c_str());
}

void writeEnd(std::FILE *out, long long records) {
  std::fprintf(out, "end %lld\n", records);
}

}  // namespace tavrel8_test
