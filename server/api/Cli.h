#pragma once
// The tarvelo-server command line:
//   tarvelo-server [serve] [options]             run the service until SIGINT or SIGTERM
//   tarvelo-server config list [options]         print the remote configuration and its version
//   tarvelo-server config set KEY VALUE          set one value (checked for the game's keys)
//   tarvelo-server config remove KEY
//   tarvelo-server analytics report              events by count, crash-log totals
//   tarvelo-server messaging send FROM JSON [--token TOKEN]
//                                                queue {"data"?, "notification"?} for one token or all
//   tarvelo-server device unbind DEVICE_ID       forget the secret a device id is bound to
// Options: --config FILE, --listen HOST:PORT, --db PATH, --keys DIR, --dev-signin,
// --trusted-proxy CIDR (repeatable), --default-country CODE, --threads N, --rate-limit PER_SECOND,
// --rate-burst N, --quiet (no request log lines). Flags override the config file. The commands
// other than serve open an existing database only: a forgotten --db is an error, not a new file.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace server {

class Server;

class Cli {
public:
    // Called once the service runs; returns when it should stop.
    using WaitForStop = std::function<void(Server&)>;

    // `args` without the program name. Answers the process exit code: 0 success, 1 failure, 2 usage.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const WaitForStop& waitForStop);
};

}  // namespace server
