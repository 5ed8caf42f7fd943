"""The array results' windows, margins and explanations: their single results', bit for bit.

Generated inputs use a fixed seed; TAVREL8_SEED replays another.
"""

import random
import unittest

from needed_packages import optional

from tavrel8_math import check_abs, check_percent
from test_pass_window import random_double, random_limit
from test_windows import NAN, SEED, bits, explains

numpy = optional("numpy")


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArrayWindowTest(unittest.TestCase):
    def generated(self):
        """Readings of every kind, with references and limits broadcast along one dimension or the other."""
        draw = random.Random(SEED)
        references = [random_double(draw) for _ in range(7)]
        limits = [random_limit(draw) for _ in range(7)]
        values = [[draw.choice([reference, random_double(draw), reference * (1 + draw.uniform(-1e-6, 1e-6))])
                   for reference in references] for _ in range(5)]
        scales = [[random_double(draw)] for _ in range(5)]
        return numpy.array(values), numpy.array(references), numpy.array(limits), numpy.array(scales)

    def assert_elementwise_as_single(self, result, single):
        low, high = result.window
        for array in (low, high, result.margin):
            self.assertEqual((array.shape, array.dtype, array.flags.writeable), (result.shape, numpy.float64, False))
        for position in numpy.ndindex(result.shape):
            with self.subTest(position=position):
                expected = single(position)
                window = expected.window or (NAN, NAN)
                self.assertEqual([bits(float(low[position])), bits(float(high[position]))], [bits(e) for e in window])
                self.assertEqual(bits(float(result.margin[position])), bits(expected.margin))
                if explains():
                    self.assertEqual(result.explain(position), expected.explain())

    def test_an_array_result_is_its_single_results_bit_for_bit(self):
        values, references, limits, scales = self.generated()
        result = check_abs(values, references, limits)
        self.assert_elementwise_as_single(
            result, lambda p: check_abs(float(values[p]), float(references[p[1]]), float(limits[p[1]])))
        result = check_percent(scales, references, values, limits, texts=False)
        self.assert_elementwise_as_single(
            result, lambda p: check_percent(float(scales[p[0], 0]), float(references[p[1]]), float(values[p]),
                                            float(limits[p[1]])))

    def test_strided_and_reversed_inputs(self):
        values = numpy.arange(12.0).reshape(3, 4)[:, ::-2]  # a view with a negative stride
        result = check_abs(values, 5.0, 1.5)
        self.assert_elementwise_as_single(result, lambda p: check_abs(float(values[p]), 5.0, 1.5))

    def test_windows_are_worked_out_once_and_kept(self):
        result = check_abs([5.01, 5.04], 5.0, 0.05)
        self.assertIs(result.window[0], result.window[0])
        self.assertIs(result.margin, result.margin)
        self.assertEqual(check_abs(numpy.zeros((2, 0)), 5.0, 0.05).margin.shape, (2, 0))

    def test_explain_takes_the_worst_reading_or_a_position(self):
        result = check_abs([[5.01, 5.3], [5.2, 5.0]], 5.0, 0.05)
        if explains():
            self.assertEqual(result.explain(), check_abs(5.3, 5.0, 0.05).explain())  # the worst
            self.assertEqual(result.explain((1, 0)), check_abs(5.2, 5.0, 0.05).explain())
            self.assertEqual(result.explain((-1, -1)), check_abs(5.0, 5.0, 0.05).explain())
        cases = [
            (lambda: check_abs([5.0, 5.01], 5.0, 0.05).explain(), ValueError, "no reading failed"),
            (lambda: result.explain(0), IndexError, "names more than one reading"),
            (lambda: result.explain((2, 0)), IndexError, ""),
        ]
        for explain, error, fragment in cases:
            with self.subTest(error=error, fragment=fragment):
                with self.assertRaisesRegex(error, fragment):
                    explain()



if __name__ == "__main__":
    unittest.main()
