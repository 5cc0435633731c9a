// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace plan_test {

// What `attempt` says when a user who is not root makes it. Root may write
// anywhere, so as root it runs in a child that has become nobody (65534),
// and its text comes back through a pipe; the folders it reaches must let
// others through.
inline std::string AsAnotherUser(const std::function<std::string()>& attempt) {
    if (::geteuid() != 0) return attempt();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string said = "cannot become nobody";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) said = attempt();
        const ssize_t written = ::write(pipeEnds[1], said.data(), said.size());
        ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

}  // namespace plan_test
