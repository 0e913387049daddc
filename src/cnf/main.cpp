// korvel-cnf: converts a DIMACS CNF file into a korvel SAT problem file.

#include <iostream>

#include "cnf/converter.h"

int main(int argc, char* argv[]) { return korvel::cnf::run_converter(argc, argv, std::cerr); }
