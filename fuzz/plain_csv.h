// CSV read plainly, one byte at a time and with no limits, from the rules the
// batch documents rather than from its code: the batch fuzz target's own
// idea of the records and fields an input holds, and of those in the
// report it gets back.
#ifndef TAVREL8_FUZZ_PLAIN_CSV_H
#define TAVREL8_FUZZ_PLAIN_CSV_H

#include <string>
#include <string_view>
#include <vector>

namespace plain_csv {

struct Record {
  // A closed record without its line end (LF, or CRLF); for one whose quoted
  // field is still open at the end of the input, its first line.
  std::string text;
  bool open;
  // Its first line, the input's first being 1; a line break inside a quoted
  // field (LF, CRLF or CR) starts a line.
  unsigned long long line;
};

// Records end at an LF outside quoted fields, whose fields are separated by
// delimiter. A record left open at the end of the input stands for its first
// line only, and reading goes on at the line after it.
std::vector<Record> records(std::string_view input, char delimiter = ',');

struct Field {
  std::string raw;    // the bytes between its separators
  std::string value;  // unquoted: blanks around it removed; quoted: the text between the quotes, "" read as "
};

// Splits a record at the delimiters outside quoted fields; a quote opens one
// only where a field starts, after blanks (spaces, and tabs unless they are
// the delimiter). False when anything but blanks follows a closing quote, or
// a quote is left open: the fields are then split as far as they go, the
// rest of such a field up to the next delimiter being its own.
bool fields(std::string_view record, std::vector<Field> &out, char delimiter = ',');

// Whether every field's value is empty: a blank line is one empty field.
bool allEmpty(const std::vector<Field> &fields);

}  // namespace plain_csv

#endif  // TAVREL8_FUZZ_PLAIN_CSV_H
