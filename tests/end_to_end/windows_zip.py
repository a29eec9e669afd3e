#!/usr/bin/env python3
"""Checks the Windows .zip as a student meets it, and unpacks it: usage: windows_zip.py ZIP DIR

One folder holding the two programs, the web page in one file, a README.txt that tells a
student to open the page, the licence and both manuals as text, every document with
Windows' line ends; no Linux layout (bin/, share/), no troff.
"""
import sys
import zipfile

EXPECTED = {"transposition-search.exe", "transposition-explore.exe", "transposition-search.html",
            "README.txt", "LICENSE.txt", "transposition-search.txt", "transposition-explore.txt"}
# What README.txt must say about the page, in words for someone who never used a command line.
OPEN_THE_PAGE = "no install: open transposition-search.html"


def main():
    archive, destination = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(archive) as package:
        files = [name for name in package.namelist() if not name.endswith("/")]
        folders = {name.split("/")[0] for name in files}
        assert len(folders) == 1 and all(name.count("/") == 1 for name in files), files
        folder = folders.pop()
        names = {name.split("/", 1)[1] for name in files}
        assert names == EXPECTED, f"the .zip holds {sorted(names)}"
        for name in files:
            if name.endswith(".txt"):
                text = package.read(name)
                assert b"\n" not in text.replace(b"\r\n", b""), f"{name}: a line ends without CR"
                assert not text.startswith(b".TH") and b"\n.SH" not in text, f"{name}: troff"
        # Read as a person reads it: a line end is a space.
        readme = " ".join(package.read(f"{folder}/README.txt").decode().split())
        assert OPEN_THE_PAGE in readme, f"README.txt does not say: {OPEN_THE_PAGE}"
        package.extractall(destination)
    print(f"{archive}: {', '.join(sorted(names))} in {folder}/")


if __name__ == "__main__":
    main()
