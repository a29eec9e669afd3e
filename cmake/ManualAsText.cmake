# Renders a manual page as plain UTF-8 text with Windows' line ends, for readers without man.
# Usage: cmake -DGROFF=groff -DPAGE=page.1 -DTEXT=page.txt -P ManualAsText.cmake
execute_process(
  COMMAND ${GROFF} -t -man -Tutf8 -P-cbou -rLL=78n -rHY=0 ${PAGE}
  OUTPUT_VARIABLE Text
  COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" Text "${Text}")
file(WRITE ${TEXT} "${Text}")
