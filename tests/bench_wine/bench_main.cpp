#include "bench_main.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace ocutwin::bench {

int benchMain(int argc, char** argv, const char* name, const char* usage, int (*run)(int, char**)) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s %s\n", name, usage);
            return 0;
        }
    }
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\nusage: %s %s\n", name, e.what(), name, usage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

}  // namespace ocutwin::bench
