#pragma once
// The command line of the programs that write a PDF file for the documentation: the file
// is the one argument.
#include <QString>
#include <cstdio>
#include <cstdlib>

// The PDF file named on the command line; without one, the usage goes to standard error
// and the program ends with status 2.
inline QString pdfFileArgument(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s file.pdf\n", argv[0]);
        std::exit(2);
    }
    return QString::fromLocal8Bit(argv[1]);
}
