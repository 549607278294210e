// A child process to kill: the tests of what survives a kill in the middle of a write.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks a child that runs `body` with the write end of a pipe and then waits to be killed;
// the parent gets the child's id (-1 on failure) and the read end.
template <class Body>
inline pid_t ForkWithPipe(int& readFd, Body body) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        body(fds[1]);
        for (;;) pause();  // never exits by itself: only the kill ends it
    }
    close(fds[1]);
    readFd = fds[0];
    return child;
}

inline bool KillAndReap(pid_t child) {
    int status = 0;
    return kill(child, SIGKILL) == 0 && waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}
