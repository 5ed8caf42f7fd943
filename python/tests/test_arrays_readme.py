"""The README's examples of the module run as shown: their pycon blocks are doctests."""

import doctest
import os
import re
import unittest

from needed_packages import optional

numpy = optional("numpy")
pandas = optional("pandas")
README = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "README.md")


class ReadmeTest(unittest.TestCase):
    def run_example(self, heading, tries):
        """The pycon block of the README's section heading, run as a doctest of at least tries examples."""
        if not os.path.exists(README):
            self.skipTest("no source tree around the tests")
        with open(README, encoding="utf-8") as file:
            section = re.search(rf"^### {heading}\n(.*?)^### ", file.read(), re.MULTILINE | re.DOTALL).group(1)
        example = re.search(r"^```pycon\n(.*?)^```\n", section, re.MULTILINE | re.DOTALL).group(1)
        test = doctest.DocTestParser().get_doctest(example, {}, f"README.md, {heading}", README, 0)
        runner = doctest.DocTestRunner(verbose=False)
        runner.run(test)
        self.assertGreater(runner.tries, tries)
        self.assertEqual(runner.failures, 0)

    def test_the_explanation_gives_what_it_shows(self):
        self.run_example("Checks, assertions and pass windows", 3)

    @unittest.skipIf(numpy is None or pandas is None, "numpy or pandas is not installed")
    def test_the_example_of_arrays_gives_what_it_shows(self):
        self.run_example("Arrays", 5)


if __name__ == "__main__":
    unittest.main()
