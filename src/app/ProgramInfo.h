#pragma once
// What both programs say about themselves on the command line, answered
// before any window, display or database is touched.

#include <cstdio>
#include <string_view>

namespace Orb {

// The release, set by the build from the project version.
#ifndef ORB_VERSION
#define ORB_VERSION "0"
#endif

inline constexpr const char *kProgramVersion = ORB_VERSION;

// Prints "<program> <version>" on standard output.
inline void PrintVersion(const char *program)
{
    std::printf("%s %s\n", program, kProgramVersion);
}

// True when the first argument is one of `names` (a request about the
// program itself comes first, as in "orbcashier-cli --version").
inline bool FirstArgumentIs(int argc, char **argv, std::initializer_list<std::string_view> names)
{
    if (argc < 2)
        return false;
    for (std::string_view n : names)
        if (argv[1] == n)
            return true;
    return false;
}

} // namespace Orb
