// tarvelo-adnet: the local ad network and its report (see adnet/api/AdnetCli.h).
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "adnet/api/AdnetCli.h"

int main(int argc, char** argv) {
    // Block the stop signals before any thread starts, so every thread inherits the mask and the main
    // thread alone receives them through sigwait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // An app that hangs up mid-reply must not end the network.
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args(argv + 1, argv + argc);
    return adnet::AdnetCli::Run(args, std::cout, std::cerr, [&stopSignals](adnet::AdnetServer&) {
        int received = 0;
        sigwait(&stopSignals, &received);
    });
}
