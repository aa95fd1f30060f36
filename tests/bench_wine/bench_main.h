// The command line of a benchmark exe: --help answers with the usage and exit code 0, a wrong
// option with the usage on the standard error and exit code 2, before anything runs.
#pragma once

#include <stdexcept>

namespace ocutwin::bench {

// What a benchmark's parser throws for an option it does not take.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs run(argc, argv) under the rules above; any other error prints "name: what" and gives 1.
int benchMain(int argc, char** argv, const char* name, const char* usage, int (*run)(int, char**));

}  // namespace ocutwin::bench
