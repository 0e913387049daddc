// korvel: solves one SAT or REACH problem file with binary decision diagrams.

#include "driver/large_stack.h"
#include "driver/run.h"

int main(int argc, char* argv[]) {
    return korvel::run_on_large_stack([&] { return korvel::run(argc, argv); });
}
