/*
 * Forks the test process, runs the scenario in the child and turns the child's exit status, 0 for
 * a pass, 1 for failed assertions, 2 for an exception, into an assertion result for the parent.
 */
#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {

::testing::AssertionResult PassesInChildProcess(const std::function<void()>& scenario) {
    // Text still in the buffers would be copied by the fork and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return ::testing::AssertionFailure() << "fork failed";
    if (pid == 0) {
        int status = 0;
        try {
            scenario();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception in the child process: %s\n", e.what());
            status = 2;
        }
        if (status == 0 && ::testing::Test::HasFailure())
            status = 1;
        // _exit skips the flushing and the exit handlers inherited from the parent, so output is
        // flushed by hand.
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(status);
    }
    int status = 0;
    // A signal can interrupt the wait; it is then taken up again.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFEXITED(status))
        return ::testing::AssertionFailure()
               << (WEXITSTATUS(status) == 1 ? "the child process failed (its failures are printed above)"
                                            : "the child process ended with an exception (printed above)");
    return ::testing::AssertionFailure() << "the child process died of signal " << WTERMSIG(status);
}

} // namespace engine::test
