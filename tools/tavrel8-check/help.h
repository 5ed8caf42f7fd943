// What the commands' --help prints.
#ifndef TAVREL8_CHECK_HELP_H
#define TAVREL8_CHECK_HELP_H

namespace tavrel8_check {

extern const char kBatchHelp[];

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_HELP_H
