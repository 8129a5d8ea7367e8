// A process number that no running process has: the number of a child that
// has ended, for tests of what a killed run leaves behind.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace marvik::test {

inline long ended_process_id()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace marvik::test
