// An independent judge of a whole dialogue: is this output what that input must produce?
#pragma once

#include <string>
#include <string_view>

// Checks that Output is a well-formed dialogue for Input: the heading and the start table;
// per turn a prompt, at most one location line and a table line; the closing message last.
// Every table line holds 1 to 11 once each and differs from the one before only by the
// exchange that the turn's location line calls for, and each location line names where
// the number read in that turn stood. Returns the first fault found, or "" for none.
std::string FindDialogueFault(std::string_view Input, std::string_view Output);
