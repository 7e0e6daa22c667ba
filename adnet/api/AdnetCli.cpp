/*
 * Turns the command line into one of two runs: a server that stays up until the caller's
 * waitForStop returns, or a report printed once. Run hands the arguments to Parse, and a non-empty
 * fault text from it ends the run with the usage and exit code 2. Serve loads the settings before
 * it starts the server, then lends waitForStop a callback that reloads the app keys. Report needs
 * just the ledger.
 */
#include "adnet/api/AdnetCli.h"

#include <ostream>

#include "adnet/api/AdnetServer.h"
#include "adnet/network/AdLedger.h"
#include "adnet/network/AdNetwork.h"
#include "adnet/network/AdReportText.h"
#include "adnet/network/AdnetLog.h"
#include "server/base/WholeNumber.h"

namespace adnet {
namespace {

constexpr const char* kUsage =
    "usage: tarvelo-adnet [serve] --settings FILE --db FILE [--listen HOST:PORT] [--threads N]\n"
    "       tarvelo-adnet report --db FILE\n";

// The defaults stand for options left out, so a bare serve listens on loopback, and port 0 lets
// the system pick a free port.
struct Parsed {
    std::string command = "serve";
    std::string settingsPath;
    std::string databasePath;
    std::string host = "127.0.0.1";
    int port = 0;
    int threads = 8;
};

// Empty when the arguments are well formed, else what is wrong with them.
std::string Parse(const std::vector<std::string>& args, Parsed& parsed) {
    std::size_t i = 0;
    // A first argument without leading dashes is the command. For "report --db a.db" the loop
    // starts at 1, takes "--db" with its value at 2 and ends at 3; for "--db a.db" it starts at 0
    // and the command stays "serve".
    if (!args.empty() && args[0].rfind("--", 0) != 0) {
        parsed.command = args[0];
        if (parsed.command != "serve" && parsed.command != "report") return "unknown command " + parsed.command;
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // A value that is empty or begins with "--" counts as missing, so "--db --settings x"
        // fails with "--db needs a value" instead of opening a file called "--settings".
        if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
            return flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unexpected " + flag;
        }
        const std::string& value = args[++i];
        if (flag == "--settings") {
            parsed.settingsPath = value;
        } else if (flag == "--db") {
            parsed.databasePath = value;
        } else if (flag == "--threads") {
            if (!server::ParseWholeNumber(value, 1, 256, parsed.threads))
                return "--threads takes a whole number from 1 to 256";
        } else if (flag == "--listen") {
            // The last colon splits host from port, so a host may hold colons itself: "::1:8080"
            // gives "::1" and 8080. A colon at the start means an empty host and is refused.
            const std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !server::ParseWholeNumber(value.substr(colon + 1), 0, 65535, parsed.port)) {
                return "--listen takes HOST:PORT, with a port from 0 to 65535";
            }
            parsed.host = value.substr(0, colon);
        } else {
            return "unknown option " + flag;
        }
    }
    // Which options a command needs is checked after the loop, because they may come in any order.
    if (parsed.databasePath.empty()) return "--db is required";
    if (parsed.command == "serve" && parsed.settingsPath.empty()) return "serve needs --settings";
    if (parsed.command == "report" && !parsed.settingsPath.empty()) return "report takes no --settings";
    return {};
}

int Serve(const Parsed& parsed, std::ostream& out, std::ostream& err, const AdnetCli::WaitForStop& waitForStop) {
    server::Result<AdnetSettings> settings = AdnetSettings::LoadFile(parsed.settingsPath);
    if (!settings) {
        err << "tarvelo-adnet: " << settings.GetStatus().Message() << "\n";
        return 1;
    }
    AdnetServerOptions options;
    options.host = parsed.host;
    options.port = parsed.port;
    options.databasePath = parsed.databasePath;
    options.threads = parsed.threads;
    options.settings = std::move(settings).Value();
    AdnetServer network(std::move(options));
    std::string error;
    if (!network.Start(&error)) {
        err << "tarvelo-adnet: " << error << "\n";
        return 1;
    }
    out << "tarvelo-adnet listening on " << parsed.host << ":" << network.Port() << "\n" << std::flush;
    // Holds references to this function's variables, so waitForStop must not keep or call it after
    // returning. The file is loaded in full before ReplaceApps, which is why a faulty one changes
    // nothing.
    const AdnetCli::Reload reload = [&parsed, &network, &err] {
        server::Result<AdnetSettings> again = AdnetSettings::LoadFile(parsed.settingsPath);
        if (!again) {
            err << "tarvelo-adnet: settings not reloaded, the keys served stay: " << again.GetStatus().Message()
                << "\n";
            AdnetLog("adnet.reload_failed").Add("error", again.GetStatus().Message()).Warning();
            return false;
        }
        network.Network().ReplaceApps(again.Value().apps);
        AdnetLog("adnet.reloaded").Add("apps", static_cast<int>(again.Value().apps.size())).Info();
        return true;
    };
    waitForStop(network, reload);
    network.Stop();
    return 0;
}

int Report(const Parsed& parsed, std::ostream& out, std::ostream& err) {
    server::Result<std::unique_ptr<AdLedger>> ledger = AdLedger::Open(parsed.databasePath, 1);
    if (!ledger) {
        err << "tarvelo-adnet: " << ledger.GetStatus().Message() << "\n";
        return 1;
    }
    server::Result<AdReport> report = ledger.Value()->Report();
    if (!report) {
        err << "tarvelo-adnet: " << report.GetStatus().Message() << "\n";
        return 1;
    }
    out << AdReportText(report.Value());
    return 0;
}

}  // namespace

int AdnetCli::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  const WaitForStop& waitForStop) {
    // Help is recognised only as the sole argument; next to others, "--help" goes through Parse
    // like an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    Parsed parsed;
    if (std::string fault = Parse(args, parsed); !fault.empty()) {
        err << "tarvelo-adnet: " << fault << "\n" << kUsage;
        return 2;
    }
    return parsed.command == "report" ? Report(parsed, out, err) : Serve(parsed, out, err, waitForStop);
}

}  // namespace adnet
