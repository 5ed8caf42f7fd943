// What `tavrel8-check --help` and each command's --help print: the whole
// command line, short enough to read in a terminal. The manual page
// tavrel8-check.1 says the same at length.
#ifndef TAVREL8_CHECK_HELP_H
#define TAVREL8_CHECK_HELP_H

namespace tavrel8_check {

extern const char kGeneralHelp[];
extern const char kAbsoluteHelp[];
extern const char kPercentageHelp[];
extern const char kWindowHelp[];
extern const char kExplainHelp[];
extern const char kBatchHelp[];

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_HELP_H
