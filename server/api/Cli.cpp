/*
 * Runs the command line: either the service itself or one operator command on an existing
 * database. Run answers help first, then has Parse split the arguments into options and command
 * words, checks the words, and only then starts the server or opens the storage. Each command
 * prints its result to out and its errors to err. The returned int is the exit code: 0 for
 * success, 1 for a command that failed, 2 for a command line that could not be understood.
 */
#include "server/api/Cli.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <system_error>

#include "engine/json/Parse.h"
#include "server/analytics/AnalyticsReport.h"
#include "server/api/Server.h"
#include "server/api/ServerOptions.h"
#include "server/base/SystemClock.h"
#include "server/base/WholeNumber.h"
#include "server/config/RemoteConfigService.h"
#include "server/storage/sqlite/SqliteStorage.h"

namespace server {
namespace {

// Printed to err after a mistake, where Help goes to out on request. A new flag or command has to
// be added to both texts.
constexpr const char* kUsage =
    "usage: tarvelo-server [serve] [options]\n"
    "       tarvelo-server config list | config set KEY VALUE | config remove KEY\n"
    "       tarvelo-server analytics report\n"
    "       tarvelo-server messaging send FROM JSON [--token TOKEN]\n"
    "       tarvelo-server device unbind DEVICE_ID\n"
    "options: --config FILE --listen HOST:PORT --db PATH --keys DIR --dev-signin\n"
    "         --trusted-proxy CIDR --default-country CODE --threads N\n"
    "         --rate-limit PER_SECOND --rate-burst N --quiet\n"
    "         (--help lists each with its default)\n";

// The defaults are read from ServerOptions, so the help cannot drift from what the service does.
std::string Help() {
    const ServerOptions defaults;
    std::ostringstream help;
    help << "usage: tarvelo-server [serve] [options]      run the service until SIGINT or SIGTERM\n"
            "       tarvelo-server config list            the remote configuration and its version\n"
            "       tarvelo-server config set KEY VALUE   set one value (checked for the game's keys)\n"
            "       tarvelo-server config remove KEY\n"
            "       tarvelo-server analytics report       events by count, crash-log totals\n"
            "       tarvelo-server messaging send FROM JSON [--token TOKEN]\n"
            "                                             queue a message for one token or all\n"
            "       tarvelo-server device unbind DEVICE_ID\n"
            "                                             forget the secret a device id is bound to, so\n"
            "                                             the id's next sign-in binds its own\n"
            "The commands other than serve work on an existing database only, and never create one.\n"
            "options (a flag overrides the config file):\n"
            "  --config FILE          JSON settings (docs/protocol.md names them), none read by default\n"
            "  --listen HOST:PORT     default "
         << defaults.host << ":" << defaults.port
         << "; :PORT listens on every address\n"
            "  --db PATH              the SQLite database, default "
         << defaults.databasePath
         << "\n"
            "  --keys DIR             the signing keys, default the database path + \"-keys\"\n"
            "  --dev-signin           off by default. WARNING: lets anyone sign in as any account, with no\n"
            "                         password: for development on a private address only, never on a\n"
            "                         server that players reach\n"
            "  --trusted-proxy CIDR   a proxy whose X-Forwarded-For is read (repeatable), default none\n"
            "  --default-country CODE for loopback, private and unknown addresses, default none\n"
            "  --threads N            request threads 0-"
         << ServerOptions::kMaxThreads << ", default " << defaults.threads
         << " (one per core, at least 8)\n"
            "  --rate-limit PER_SECOND  requests a second per client address, 0 for no limit, default "
         << defaults.rateLimitPerSecond
         << "\n"
            "  --rate-burst N         requests a client address may send at once, default "
         << defaults.rateLimitBurst
         << "\n"
            "  --quiet                no log line per request (logged by default)\n";
    return help.str();
}

// What Parse fills in. Options and words may be mixed freely: "--db x config list" leaves the
// words "config" and "list".
struct Parsed {
    ServerOptions options;
    std::vector<std::string> words;  // the command and its operands
    std::string token;               // messaging send --token
};

// Plain decimal or exponent notation: strtod alone would also take leading spaces, hexadecimal, inf and nan.
bool ParseNumber(const std::string& text, double min, double& out) {
    // The empty text needs its own test: strtod would read nothing and stop at the start, which is
    // also the end, so the check below would pass.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
    char* end = nullptr;
    const double read = std::strtod(text.c_str(), &end);
    // Characters alone do not make a number: "1-2" passes the filter, but strtod stops at the
    // second character and the end does not match. "1e999" is consumed whole but overflows to
    // infinity, which isfinite refuses. "1e2" is read as 100.
    if (end != text.c_str() + text.size() || !std::isfinite(read) || read < min) return false;
    out = read;
    return true;
}

// Reads --config first, so that the other flags override the file whatever their order.
bool Parse(const std::vector<std::string>& args, Parsed& parsed, std::ostream& err) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--config") continue;
        Status loaded = parsed.options.LoadFile(args[i + 1]);
        if (!loaded.IsOk()) {
            err << loaded.Message() << "\n";
            return false;
        }
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the flag and moves i past it, so the loop does not see it again
        // as a flag or a word. arg still refers to the flag, which is what the messages print.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                err << arg << " needs a value\n";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Reads the value and checks its range in one step, and has already written the message
        // when it returns false. number below works the same way for fractions.
        auto whole = [&](int min, int max, int& out) {
            std::string text;
            if (!value(text)) return false;
            if (ParseWholeNumber(text, min, max, out)) return true;
            err << arg << " takes a whole number from " << min << " to " << max << ", not \"" << text << "\"\n";
            return false;
        };
        auto number = [&](double min, const char* what, double& out) {
            std::string text;
            if (!value(text)) return false;
            if (ParseNumber(text, min, out)) return true;
            err << arg << " takes " << what << ", not \"" << text << "\"\n";
            return false;
        };
        std::string text;
        if (arg == "--config") {
            // The file was loaded by the first loop; only its name is skipped here.
            ++i;
        } else if (arg == "--listen") {
            if (!value(text)) return false;
            Status status = parsed.options.SetListen(text);
            if (!status.IsOk()) {
                err << status.Message() << "\n";
                return false;
            }
        } else if (arg == "--db") {
            if (!value(parsed.options.databasePath)) return false;
        } else if (arg == "--keys") {
            if (!value(parsed.options.keyDirectory)) return false;
        } else if (arg == "--dev-signin") {
            parsed.options.devSignin = true;
        } else if (arg == "--trusted-proxy") {
            if (!value(text)) return false;
            parsed.options.trustedProxies.push_back(text);
        } else if (arg == "--default-country") {
            if (!value(parsed.options.defaultCountry)) return false;
        } else if (arg == "--threads") {
            // 0 is within the range: it asks for the default choice that Help describes, one
            // thread per core and at least 8.
            if (!whole(0, ServerOptions::kMaxThreads, parsed.options.threads)) return false;
        } else if (arg == "--rate-limit") {
            const char* perSecond = "a number of requests a second, 0 (no limit) or more";
            if (!number(0, perSecond, parsed.options.rateLimitPerSecond)) return false;
        } else if (arg == "--rate-burst") {
            // Below one request no client could ever be served.
            if (!number(1, "a number of requests, 1 or more", parsed.options.rateLimitBurst)) return false;
        } else if (arg == "--quiet") {
            parsed.options.logRequests = false;
        } else if (arg == "--token") {
            if (!value(parsed.token)) return false;
        } else if (arg.size() > 1 && arg[0] == '-') {
            err << "unknown option " << arg << "\n";
            return false;
        } else {
            parsed.words.push_back(arg);
        }
    }
    return true;
}

// Blocks inside waitForStop for as long as the service runs, then stops it in order before the
// Server is destroyed.
int Serve(const Parsed& parsed, std::ostream& out, std::ostream& err, const Cli::WaitForStop& waitForStop) {
    Server service(parsed.options);
    std::string error;
    if (!service.Start(&error)) {
        err << "tarvelo-server: " << error << "\n";
        return 1;
    }
    // The port comes from the started service and not from the options. The flush makes the line
    // visible at once to a program waiting for it through a pipe, since nothing more is printed
    // here while the service runs.
    out << "tarvelo-server listening on " << parsed.options.host << ":" << service.Port() << "\n" << std::flush;
    waitForStop(service);
    service.Stop();
    return 0;
}

// Whether `words` is one of the operator's commands with its operands, checked before the database opens.
bool IsCommand(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const std::size_t count = words.size();
    if (command == "config") {
        return (count == 2 && words[1] == "list") || (count == 4 && words[1] == "set") ||
               (count == 3 && words[1] == "remove");
    }
    if (command == "analytics") return count == 2 && words[1] == "report";
    if (command == "device") return count == 3 && words[1] == "unbind";
    return command == "messaging" && count == 4 && words[1] == "send";
}

int ConfigCommand(const Parsed& parsed, SqliteStorage& storage, std::ostream& out, std::ostream& err) {
    RemoteConfigService config(storage.Config());
    // Runs before every config command, list included, so a failure here ends the command before
    // anything is read or changed.
    if (Status seeded = config.Initialize(); !seeded.IsOk()) {
        err << seeded.Message() << "\n";
        return 1;
    }
    const std::vector<std::string>& words = parsed.words;
    if (words.size() == 2 && words[1] == "list") {
        Result<ConfigSnapshot> snapshot = config.Snapshot();
        if (!snapshot) {
            err << snapshot.GetStatus().Message() << "\n";
            return 1;
        }
        out << "version " << snapshot.Value().version << "\n";
        for (const auto& [key, value] : snapshot.Value().values) out << key << " = " << value << "\n";
        return 0;
    }
    if (words.size() == 4 && words[1] == "set") {
        Status status = config.Set(words[2], words[3]);
        if (!status.IsOk()) {
            err << status.Message() << "\n";
            return 1;
        }
        return 0;
    }
    // Only remove is left, because IsCommand let no other form through; words[2] is its key.
    Result<bool> removed = config.Remove(words[2]);
    if (!removed) {
        err << removed.GetStatus().Message() << "\n";
        return 1;
    }
    // A key that was not there counts as a failure, so a script sees a mistyped name in the exit
    // code.
    if (!removed.Value()) err << "no key " << words[2] << "\n";
    return removed.Value() ? 0 : 1;
}

int AnalyticsCommand(SqliteStorage& storage, std::ostream& out, std::ostream& err) {
    Result<AnalyticsCounts> counts = storage.Analytics().Counts();
    if (!counts) {
        err << counts.GetStatus().Message() << "\n";
        return 1;
    }
    out << AnalyticsReport::Format(counts.Value());
    return 0;
}

// Asks the store to drop the device's bound secret. SignInAnonymous binds the next secret it is
// shown to an account whose hash is empty.
int DeviceCommand(const Parsed& parsed, SqliteStorage& storage, std::ostream& out, std::ostream& err) {
    const std::string& deviceId = parsed.words[2];
    Result<bool> unbound = storage.Accounts().UnbindDevice(deviceId);
    if (!unbound) {
        err << unbound.GetStatus().Message() << "\n";
        return 1;
    }
    // The store call itself worked but matched no bound device, which is reported as an error so
    // that a mistyped id does not look like success.
    if (!unbound.Value()) {
        err << "no device " << deviceId << " is bound\n";
        return 1;
    }
    out << "device " << deviceId << " unbound: its next sign-in binds its secret\n";
    return 0;
}

int MessagingCommand(const Parsed& parsed, SqliteStorage& storage, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& words = parsed.words;
    const engine::json::ParseResult payload = engine::json::Parse(words[3]);
    // Valid JSON is not enough: an array or a bare string is refused as well, before anything is
    // queued.
    if (!payload || !payload.value.IsObject()) {
        err << "the message must be a JSON object such as {\"data\":{...},\"notification\":{\"title\":\"...\"}}\n";
        return 1;
    }
    Result<std::int64_t> queued =
        storage.Messaging().Enqueue(parsed.token, words[2], payload.value.Dump(), SystemClock().NowMs());
    if (!queued) {
        err << queued.GetStatus().Message() << "\n";
        return 1;
    }
    out << "queued for " << queued.Value() << " token(s)\n";
    return 0;
}

}  // namespace

// Checks from cheap to costly: help, flags, command name, operands, and the database last, so a
// mistake in the command line never opens it.
int Cli::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const WaitForStop& waitForStop) {
    // Help wins wherever it stands and before any parsing, so it is printed even when another flag
    // is wrong or a config file cannot be loaded.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << Help();
            return 0;
        }
    }
    Parsed parsed;
    if (!Parse(args, parsed, err)) {
        err << kUsage;
        return 2;
    }
    // No words at all means serve. The command takes no operands, so "serve now" is answered with
    // the usage.
    if (parsed.words.empty() || parsed.words[0] == "serve") {
        if (parsed.words.size() > 1) {
            err << kUsage;
            return 2;
        }
        return Serve(parsed, out, err, waitForStop);
    }
    const std::string& command = parsed.words[0];
    // Kept apart from IsCommand so that an unknown name gets its own message, while a known
    // command with wrong operands gets the usage alone. A new command must be added here, in
    // IsCommand and in the dispatch at the end.
    if (command != "config" && command != "analytics" && command != "messaging" && command != "device") {
        err << "unknown command " << command << "\n" << kUsage;
        return 2;
    }
    if (!IsCommand(parsed.words)) {
        err << kUsage;
        return 2;
    }
    // A mistyped or forgotten --db must not leave a fresh, empty database behind and report on it.
    const std::string& path = parsed.options.databasePath;
    std::error_code ignored;
    // The overload with an error code does not throw. A path that cannot be examined gives false
    // and is reported like a missing database.
    if (!std::filesystem::exists(path, ignored)) {
        err << "no database at " << path << ": pass --db with the path of the server's database file\n";
        return 1;
    }
    // Missing::Refuse keeps to the rule above even if the file disappears between the check and
    // the opening. The storage is owned here and outlives the command, which only borrows it by
    // reference.
    Result<std::unique_ptr<SqliteStorage>> storage = SqliteStorage::Open(path, 1, SqliteDatabase::Missing::Refuse);
    if (!storage) {
        err << storage.GetStatus().Message() << "\n";
        return 1;
    }
    if (command == "config") return ConfigCommand(parsed, *storage.Value(), out, err);
    if (command == "analytics") return AnalyticsCommand(*storage.Value(), out, err);
    if (command == "device") return DeviceCommand(parsed, *storage.Value(), out, err);
    // Messaging needs no test of its own, since the name check above leaves no other command.
    return MessagingCommand(parsed, *storage.Value(), out, err);
}

}  // namespace server
