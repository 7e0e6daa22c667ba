#pragma once
// The tarvelo-adnet command line:
//   tarvelo-adnet [serve] --settings FILE --db FILE [--listen HOST:PORT] [--threads N]
//                                              run the network until SIGINT or SIGTERM; SIGHUP reads
//                                              the settings file again
//   tarvelo-adnet report --db FILE             requests per app key and unit, what was seen per app
//                                              key, placement and unit
// The app keys and each key's behaviour come from the settings file (adnet/network/AdnetSettings.h).
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace adnet {

class AdnetServer;

class AdnetCli {
public:
    // Reads the settings file again and serves its keys from then on; a faulty file is reported on the
    // error stream and the keys served before stay. Answers whether the new settings apply.
    using Reload = std::function<bool()>;
    // Called once the network runs; returns when it should stop, calling `reload` whenever the operator
    // asks for the settings to be read again.
    using WaitForStop = std::function<void(AdnetServer&, const Reload& reload)>;

    // `args` without the program name. Answers the exit code: 0 success, 1 failure, 2 usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const WaitForStop& waitForStop);
};

}  // namespace adnet
