"""The README's example of arrays runs as shown: its pycon block is a doctest."""

import doctest
import os
import re
import unittest

from needed_packages import optional

numpy = optional("numpy")
pandas = optional("pandas")
README = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "README.md")


@unittest.skipIf(numpy is None or pandas is None, "numpy or pandas is not installed")
class ReadmeArraysTest(unittest.TestCase):
    def test_the_example_gives_what_it_shows(self):
        if not os.path.exists(README):
            self.skipTest("no source tree around the tests")
        with open(README, encoding="utf-8") as file:
            section = re.search(r"^### Arrays\n(.*?)^### ", file.read(), re.MULTILINE | re.DOTALL).group(1)
        example = re.search(r"^```pycon\n(.*?)^```\n", section, re.MULTILINE | re.DOTALL).group(1)
        test = doctest.DocTestParser().get_doctest(example, {}, "README.md, Arrays", README, 0)
        runner = doctest.DocTestRunner(verbose=False)
        runner.run(test)
        self.assertGreater(runner.tries, 5)
        self.assertEqual(runner.failures, 0)


if __name__ == "__main__":
    unittest.main()
