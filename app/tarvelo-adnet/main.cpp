// tarvelo-adnet: the local ad network and its report (see adnet/api/AdnetCli.h).
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "adnet/api/AdnetCli.h"

int main(int argc, char** argv) {
    // Block the stop and reload signals before any thread starts, so every thread inherits the mask and
    // the main thread alone receives them through sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // An app that hangs up mid-reply must not end the network.
    signal(SIGPIPE, SIG_IGN);

    std::vector<std::string> args(argv + 1, argv + argc);
    return adnet::AdnetCli::Run(args, std::cout, std::cerr,
                                [&signals](adnet::AdnetServer&, const adnet::AdnetCli::Reload& reload) {
                                    int received = 0;
                                    while (sigwait(&signals, &received) == 0 && received == SIGHUP) reload();
                                });
}
