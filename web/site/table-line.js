// A table line as the program writes it: every value between two dashes, "-11--1--7-...".
// The pattern's source, for each reader to make the expression it needs of it.
export const TableLinePattern = '(?:-\\d+-)+';
