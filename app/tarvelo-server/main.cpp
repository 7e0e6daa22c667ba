// tarvelo-server: the backend service and its operator commands (see server/api/Cli.h).
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "server/api/Cli.h"

int main(int argc, char** argv) {
    // Block the stop signals before any thread starts, so every thread inherits the mask and the main
    // thread alone receives them through sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the process.
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args(argv + 1, argv + argc);
    return server::Cli::Run(args, std::cout, std::cerr, [&stopSignals](server::Server&) {
        int received = 0;
        sigwait(&stopSignals, &received);
    });
}
