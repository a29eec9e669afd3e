"""The program's texts, as bytes, for the scripts that drive it."""

HEADING = b"The Numbers In The Array Are:\n"
START_LINE = b"-11--1--7--5--8--2--9--4--6--3--10-"  # the table line of the start order
PROMPT = b"\nEnter a Number From <1...11> To Search For OR <0> To Exit: "
LOCATION = b"The Location of The Number In The Array Is: "
CLOSING = b"\nPress <Enter> To Exit"

# Everything up to the first read: the heading, the start table and the first prompt.
OPENING = HEADING + START_LINE + PROMPT
