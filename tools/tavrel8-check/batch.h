// The batch command: CSV rows in, the same rows with their results out.
#ifndef TAVREL8_CHECK_BATCH_H
#define TAVREL8_CHECK_BATCH_H

#include <cstdio>

namespace tavrel8_check {

// Checks every row read from the descriptor input and writes it, with its results, to output; a
// bad row gets a message on errors naming sourceName and its line, and the
// verdict ERROR. Returns the exit status: kExitError if the input or any row
// was bad, else kExitFail if any check failed, else kExitPass.
int runBatch(int input, const char *sourceName, std::FILE *output, std::FILE *errors);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_BATCH_H
