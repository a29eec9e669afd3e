#!/usr/bin/env python3
"""Checks the Windows .zip as a student meets it, and unpacks it: usage: windows_zip.py ZIP DIR

One folder holding the two programs, a README.txt, the licence and both manuals as text,
every document with Windows' line ends; no Linux layout (bin/, share/), no troff.
"""
import sys
import zipfile

EXPECTED = {"transposition-search.exe", "transposition-explore.exe", "README.txt",
            "LICENSE.txt", "transposition-search.txt", "transposition-explore.txt"}


def main():
    archive, destination = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(archive) as package:
        files = [name for name in package.namelist() if not name.endswith("/")]
        folders = {name.split("/")[0] for name in files}
        assert len(folders) == 1 and all(name.count("/") == 1 for name in files), files
        names = {name.split("/", 1)[1] for name in files}
        assert names == EXPECTED, f"the .zip holds {sorted(names)}"
        for name in files:
            if name.endswith(".txt"):
                text = package.read(name)
                assert b"\n" not in text.replace(b"\r\n", b""), f"{name}: a line ends without CR"
                assert not text.startswith(b".TH") and b"\n.SH" not in text, f"{name}: troff"
        package.extractall(destination)
    print(f"{archive}: {', '.join(sorted(names))} in {folders.pop()}/")


if __name__ == "__main__":
    main()
