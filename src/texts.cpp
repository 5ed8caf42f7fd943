#include "texts.h"

#include <charconv>
#include <cstring>

namespace tavrel8 {
namespace {

// Appends to a caller's buffer and terminates it when it goes out of scope;
// every form below is at most 9 characters.
class TextWriter {
 public:
  explicit TextWriter(char *destination) : next_(destination) {}
  ~TextWriter() { *next_ = '\0'; }
  TextWriter(const TextWriter &) = delete;
  TextWriter &operator=(const TextWriter &) = delete;

  void put(const char *text) {
    while (*text != '\0') *next_++ = *text++;
  }

  // "%*d": the number right-aligned in width characters. The minus sign is
  // written whenever negative is set, also for a zero magnitude ("-0").
  void putInteger(bool negative, int magnitude, int width) {
    char digits[12];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    for (int pad = width - count - (negative ? 1 : 0); pad > 0; --pad) *next_++ = ' ';
    if (negative) *next_++ = '-';
    while (count > 0) *next_++ = digits[--count];
  }

  // The two digits of a count below 100, as "%d%d" of its tens and units.
  void putDigitPair(int count) {
    *next_++ = static_cast<char>('0' + count / 10);
    *next_++ = static_cast<char>('0' + count % 10);
  }

  // "%3.1e": one decimal and an exponent of at least two digits; never
  // shorter than 3 characters, so the width never pads.
  void putScientific(double x) {
    char text[32];
    const auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 1);
    const auto length = static_cast<std::size_t>(printed.ptr - text);
    std::memcpy(next_, text, length);
    next_ += length;
  }

 private:
  char *next_;
};

// Fixed forms whose count follows a fixed lead as two digits, by exponent.
constexpr int kFirstLimitLeadExponent = -4;
constexpr const char *kLimitLeads[] = {"0.000", "0.00", " 0.0", "  0."};  // -4 .. -1

constexpr int kFirstDeviationLeadDecade = -5;
constexpr const char *kPositiveDeviationLeads[] = {" 0.000", " 0.00", "  0.0", "   0."};  // -5 .. -2
constexpr const char *kNegativeDeviationLeads[] = {"-0.000", "-0.00", " -0.0", "  -0."};  // -5 .. -2

// The largest count a two-digit form holds; 100 is the limit carried over.
constexpr int kCarriedLimitCount = 100;

}  // namespace

void formatLimitText(int limitExponent, int limitCount, double limitPercent, char *destination) {
  if (limitCount == kCarriedLimitCount && limitExponent >= -4 && limitExponent <= -1) {
    // 0.996 rounds to 100 units of 0.01: print it as 10 units of 0.1, "1.0".
    ++limitExponent;
    limitCount /= 10;
  }
  TextWriter text(destination);
  if (limitExponent >= kFirstLimitLeadExponent && limitExponent <= -1) {
    text.put(kLimitLeads[limitExponent - kFirstLimitLeadExponent]);
    text.putDigitPair(limitCount);
  } else if (limitExponent == 0) {
    text.putInteger(false, limitCount / 10, 4);
    text.put(".");
    text.putInteger(false, limitCount % 10, 1);
  } else if (limitExponent == 1) {
    text.putInteger(false, limitCount, 6);
  } else {
    text.putScientific(limitPercent);
  }
}

void formatDeviationText(bool negative, int deviationDecade, int deviationCount, double magnitude, char *destination) {
  TextWriter text(destination);
  if (deviationDecade >= 1) {
    text.put(negative ? "> -100.0" : ">100.0");
  } else if (deviationDecade == 0) {
    // The negative form has no leading blank: its sign takes that place.
    text.put(negative ? "" : " ");
    text.putInteger(negative && deviationCount != 0, deviationCount, 6);
  } else if (deviationDecade == -1) {
    text.put(negative ? "" : " ");
    text.putInteger(negative, deviationCount / 10, 4);
    text.put(".");
    text.putInteger(false, deviationCount % 10, 1);
  } else if (deviationDecade >= kFirstDeviationLeadDecade) {
    const int lead = deviationDecade - kFirstDeviationLeadDecade;
    text.put(negative ? kNegativeDeviationLeads[lead] : kPositiveDeviationLeads[lead]);
    text.putDigitPair(deviationCount);
  } else {
    text.putScientific(negative ? -magnitude : magnitude);
  }
}

}  // namespace tavrel8
