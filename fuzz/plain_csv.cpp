/*
 * Splits delimited text in two passes: records cuts the input at line feeds outside quotes, and
 * fields then decodes one record's text into values. Both walk the characters with a small state
 * machine, and the two must agree on where a quote opens and closes, or a record would be cut
 * inside a field. The delimiter given to both passes should therefore be the same.
 */
#include "plain_csv.h"

#include <cstddef>

namespace plain_csv {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isBlank(char c, char delimiter) {
  return c == ' ' || (c == '\t' && delimiter != '\t');
}

// A record's text: a CR before its end belongs to the line end, and the end
// of the input ends the last record as an LF would.
std::string withoutLineEnd(std::string_view text) {
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::vector<Record> records(std::string_view input, char delimiter) {
  enum class State { kFieldStart, kUnquoted, kQuoted, kClosed };
  std::vector<Record> found;
  unsigned long long line = 1;
  std::size_t start = 0;
  while (start < input.size()) {
    State state = State::kFieldStart;
    unsigned long long breaks = 0;
    std::size_t firstBreak = kNone;
    std::size_t afterFirstBreak = kNone;
    std::size_t at = start;
    for (; at < input.size(); ++at) {
      const char c = input[at];
      if (state == State::kQuoted) {
        if (c == '"') {
          state = State::kClosed;
        } else if (c == '\n' || c == '\r') {
          std::size_t after = at + 1;
          if (c == '\r' && after < input.size() && input[after] == '\n') ++after;
          if (breaks++ == 0) {
            firstBreak = at;
            afterFirstBreak = after;
          }
          // Stops on the last character of the break so that the loop's own step passes it; a CR
          // LF pair thus counts as one line.
          at = after - 1;
        }
        continue;
      }
      if (c == '\n') break;
      if (c == delimiter) {
        state = State::kFieldStart;
      } else if (state == State::kClosed) {
        // A doubled quote, or text after the closing one (a bad field, but
        // no quote opens before the next comma).
        state = c == '"' ? State::kQuoted : State::kUnquoted;
      } else if (state == State::kFieldStart && c == '"') {
        state = State::kQuoted;
      } else if (state != State::kFieldStart || !isBlank(c, delimiter)) {
        state = State::kUnquoted;
      }
    }
    if (at < input.size()) {
      found.push_back({withoutLineEnd(input.substr(start, at - start)), false, line});
      line += 1 + breaks;
      // The quote never closed, so just the first line becomes a record, flagged true, and
      // scanning resumes on the next line. One stray quote then can't swallow the rest of the
      // input.
      start = at + 1;
    } else if (state == State::kQuoted) {
      const std::size_t firstLineEnd = firstBreak == kNone ? input.size() : firstBreak;
      found.push_back({std::string(input.substr(start, firstLineEnd - start)), true, line});
      line += 1;
      start = firstBreak == kNone ? input.size() : afterFirstBreak;
    } else {
      found.push_back({withoutLineEnd(input.substr(start)), false, line});
      start = input.size();
    }
  }
  return found;
}

bool fields(std::string_view record, std::vector<Field> &out, char delimiter) {
  enum class State { kStart, kUnquoted, kQuoted, kClosed, kBlanksAfterClosed, kTextAfterClosed };
  // Even an empty record yields one empty field.
  out.assign(1, Field());
  State state = State::kStart;
  bool good = true;
  const auto finishField = [&] {
    std::string &value = out.back().value;
    // Quoted values keep their trailing blanks: x followed by two spaces gives x, but the same
    // text in quotes keeps both.
    if (state == State::kUnquoted) {
      while (!value.empty() && isBlank(value.back(), delimiter)) value.pop_back();
    }
  };
  for (const char c : record) {
    if (state != State::kQuoted && c == delimiter) {
      finishField();
      out.emplace_back();
      state = State::kStart;
      continue;
    }
    Field &field = out.back();
    field.raw += c;
    switch (state) {
      case State::kStart:
        if (c == '"') {
          state = State::kQuoted;
        } else if (!isBlank(c, delimiter)) {
          state = State::kUnquoted;
          field.value += c;
        }
        break;
      case State::kUnquoted:
        field.value += c;
        break;
      case State::kQuoted:
        if (c == '"') {
          state = State::kClosed;
        } else {
          field.value += c;
        }
        break;
      case State::kClosed:
        if (c == '"') {
          field.value += '"';
          state = State::kQuoted;
        } else if (isBlank(c, delimiter)) {
          state = State::kBlanksAfterClosed;
        } else {
          // Later characters go to raw alone, and parsing continues so that the remaining fields
          // are still filled although the result is false.
          state = State::kTextAfterClosed;
          good = false;
        }
        break;
      case State::kBlanksAfterClosed:
        if (!isBlank(c, delimiter)) {
          state = State::kTextAfterClosed;
          good = false;
        }
        break;
      case State::kTextAfterClosed:
        break;
    }
  }
  finishField();
  return good && state != State::kQuoted;
}

// A quoted empty field counts as empty, quoted blanks do not, and a list without fields gives
// true.
bool allEmpty(const std::vector<Field> &fields) {
  for (const Field &field : fields) {
    if (!field.value.empty()) return false;
  }
  return true;
}

}  // namespace plain_csv
