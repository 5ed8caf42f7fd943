/*
 * Returns the stored window when a check's inputs repeat, else computes one and replaces that
 * check's single entry.
 */
#include "window_memo.h"

#include "ieee_double.h"

namespace tavrel8_explain {

PassWindow WindowMemo::absolute(double reference, double limit) {
  const Inputs inputs{tavrel8::bitsOfDouble(reference), tavrel8::bitsOfDouble(limit), 0};
  // Without found, reference +0 and limit +0 would match a fresh entry's zeroed inputs.
  if (!absolute_.found || absolute_.inputs != inputs) {
    absolute_ = {true, inputs, absolutePassWindow(reference, limit)};
  }
  return absolute_.window;
}

PassWindow WindowMemo::percentage(double scale, double reference, double limit) {
  // As bits a repeated NaN matches itself; as a double it never would.
  const Inputs inputs{tavrel8::bitsOfDouble(scale), tavrel8::bitsOfDouble(reference), tavrel8::bitsOfDouble(limit)};
  if (!percentage_.found || percentage_.inputs != inputs) {
    percentage_ = {true, inputs, percentagePassWindow(scale, reference, limit)};
  }
  return percentage_.window;
}

}  // namespace tavrel8_explain
