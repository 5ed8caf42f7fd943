"""Usage: wheel_as_platform_wheel.py WHEEL

Marks a wheel that setuptools built as pure Python (the module is) as the
platform wheel it is, since it carries native libraries: Root-Is-Purelib
false in its WHEEL file, and that file's hash and size in RECORD to match.
The wheel is rewritten in place with its entries in their order, and
left readable by all.
"""

import base64
import hashlib
import os
import stat
import sys
import tempfile
import zipfile

PURE = b"Root-Is-Purelib: true\n"
PLATFORM = b"Root-Is-Purelib: false\n"
READABLE_BY_ALL = stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH


def record_line(name: str, data: bytes) -> bytes:
    """The RECORD line of a file: its path, urlsafe base64 SHA-256 without padding, and size."""
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
    return f"{name},sha256={digest},{len(data)}".encode("utf-8")


def main(wheel: str) -> None:
    with zipfile.ZipFile(wheel) as original:
        entries = [(info, original.read(info)) for info in original.infolist()]
    names = [info.filename for info, _ in entries]
    wheel_files = [name for name in names if name.endswith(".dist-info/WHEEL")]
    if len(wheel_files) != 1:
        sys.exit(f"{wheel}: expected one .dist-info/WHEEL, found {wheel_files}")
    wheel_file = wheel_files[0]
    record_file = wheel_file[: -len("WHEEL")] + "RECORD"

    rewritten = []
    for info, data in entries:
        if info.filename == wheel_file:
            if data.count(PURE) != 1:
                sys.exit(f"{wheel}: {wheel_file} does not say {PURE!r} once:\n{data.decode('utf-8', 'replace')}")
            data = data.replace(PURE, PLATFORM)
            new_line = record_line(wheel_file, data)
        rewritten.append((info, data))
    final = []
    for info, data in rewritten:
        if info.filename == record_file:
            lines = data.splitlines()
            marked = [new_line if line.split(b",")[0] == wheel_file.encode("utf-8") else line for line in lines]
            if marked == lines:
                sys.exit(f"{wheel}: {record_file} has no line for {wheel_file}")
            data = b"\n".join(marked) + b"\n"
        final.append((info, data))

    descriptor, temporary = tempfile.mkstemp(dir=os.path.dirname(os.path.abspath(wheel)), suffix=".whl")
    os.close(descriptor)
    try:
        with zipfile.ZipFile(temporary, "w") as marked_wheel:
            for info, data in final:
                marked_wheel.writestr(info, data)
        # mkstemp makes the file readable by its owner alone; the wheel is
        # for others to install.
        os.chmod(temporary, stat.S_IMODE(os.stat(wheel).st_mode) | READABLE_BY_ALL)
        os.replace(temporary, wheel)
    except BaseException:
        os.unlink(temporary)
        raise


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
