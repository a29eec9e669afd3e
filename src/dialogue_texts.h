// The dialogue's texts, which the web page also reads in what the program writes: the build
// writes them into the page's scripts from here, so that there is no copy to drift.
#pragma once

#include <string_view>

// The line end in front of the prompt and the closing message ends the table line above.
inline constexpr std::string_view Heading = "The Numbers In The Array Are:\n";
inline constexpr std::string_view Prompt =
    "\nEnter a Number From <1...11> To Search For OR <0> To Exit: ";
inline constexpr std::string_view LocationText = "The Location of The Number In The Array Is: ";
inline constexpr std::string_view ClosingMessage = "\nPress <Enter> To Exit";
