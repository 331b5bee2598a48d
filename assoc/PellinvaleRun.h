#pragma once

// The file-association program's modes, chosen by the number of arguments:
//   none   register the project file type for the user
//   three  copy the second argument's file over the third, then wait for one key
//   other  disable opening project files with the main program
// Every mode first lists the argument count and the arguments on standard output. The exit
// code is 0 on success and 1 on any failure, which is also named on standard error.

#include <QString>
#include <cstdio>

int RunPellinvale(int argc, char** argv, const QString& programDir, FILE* in, FILE* out, FILE* err);
