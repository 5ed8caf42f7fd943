/*
 * Completes the exponential text, the one form built at run time.
 */
#include "texts.h"

#include "short_scientific.h"

namespace tavrel8 {
namespace texts_detail {

// The returned end takes the terminator: "1.5e+02" puts it at destination[7].
void writeExponentialText(double x, char *destination) {
  *writeShortScientific(x, destination) = '\0';
}

}  // namespace texts_detail
}  // namespace tavrel8
