// The leaderboard under load, on the embedded SQLite default. Loads N players (10 distinct values,
// most of them between cube values 256 and 8192, so tie groups are huge) into all three boards, then
// measures and prints beside each target:
//   - server-side own rank, p50/p99, for players at the top, the middle and the bottom (target p99
//     <= 1 ms at 10M players and flat across ranks), and the top ten (target <= 0.2 ms);
//   - over HTTP with concurrent keep-alive loopback clients: trivial requests/s (target >= 50,000),
//     posts/s, each updating all three boards (target >= 5,000 at 1M players), own-rank and top-ten
//     latency p50/p99;
//   - the reference: redis-benchmark ZADD and ZCOUNT on a 1M-member sorted set, when redis-server and
//     redis-benchmark are installed (Debian: redis-server, redis-tools).
//
//   bench_leaderboard [--players N] [--clients C] [--seconds S] [--db FILE]
// A --db file that already holds N players is reused, so the 10M load is paid once.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Parse.h"
#include "engine/json/Value.h"
#include "server/api/Server.h"
#include "server/base/SystemClock.h"
#include "server/leaderboard/Board.h"
#include "server/storage/Storage.h"
#include "server/storage/sqlite/SqliteStorage.h"

namespace {

using Steady = std::chrono::steady_clock;
using engine::json::Value;

// Defaults for the command line. main overwrites these from flag/value pairs, then hands the same
// object to the load, the server-side pass and the HTTP pass, so all of them agree on the player
// count and the file.
struct Settings {
    std::int64_t players = 1'000'000;
    // Sets the number of HTTP threads, of signed-in accounts (one per thread) and of
    // redis-benchmark connections, which keeps the two sides of the Redis ratios at equal
    // concurrency.
    int clients = 32;
    // Length of each of the four HTTP loads, not of the whole pass: the default 3 gives about 12 s
    // of load.
    double seconds = 3;
    // Empty means main picks a path in the temporary directory and deletes that database at the
    // end; a path given with --db is kept.
    std::string db;
};

struct Latency {
    double p50 = 0;
    double p99 = 0;
};

// Takes its samples by value because it sorts them. Picks by index without interpolating: with
// 2,000 samples p50 is element 1000 and p99 element 1980. An empty input gives zeros, which
// callers may print as they are.
Latency Percentiles(std::vector<double> micros) {
    if (micros.empty()) return {};
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]};
}

// Reads the monotonic clock, so a change of the wall clock during a run cannot distort a sample.
// The result keeps fractions of a microsecond.
double MicrosSince(Steady::time_point start) {
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

// Cube indexes 3..12 (values 16..8192); most players between 256 (index 7) and 8192 (index 12).
std::int64_t DrawValue(std::mt19937_64& random) {
    // The weights add up to 100, so each reads as a percentage: index 3 gets 1%, index 12 gets 4%,
    // and indexes 7 to 12 together get 88%.
    static const int kWeights[] = {1, 2, 3, 6, 14, 20, 22, 18, 10, 4};
    static std::discrete_distribution<int> sDistribution(std::begin(kWeights), std::end(kWeights));
    return 3 + sDistribution(random);
}

// Sixteen zero-padded hex digits, so text order equals numeric order and the same index gives the
// same id in every run, which the reuse check in Load depends on. Index 255 becomes
// "00000000000000ff". With the terminator that takes 17 of the 24 bytes.
std::string PlayerId(std::int64_t index) {
    char id[24];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(index));
    return id;
}

// Pairs every board in kAll with the session that nowMs falls in. A ScorePost carries this list,
// so a single post names all the boards it goes to.
std::vector<server::BoardSession> CurrentSessions(std::int64_t nowMs) {
    std::vector<server::BoardSession> sessions;
    for (server::Board board : server::Boards::kAll) {
        sessions.push_back({static_cast<int>(board), server::Boards::SessionOf(board, nowMs)});
    }
    return sessions;
}

// Fills the database, or returns true at once when it already holds the requested players. Returns
// false as soon as a batch fails, and main then gives up before measuring anything.
bool Load(server::Storage& storage, const Settings& settings, std::int64_t nowMs) {
    const server::BoardSession global{static_cast<int>(server::Board::Global), 1};
    // Players are posted in index order, so the last one is written with the final batch. Finding
    // it means the earlier batches went in too; a load that broke off halfway lacks it and is run
    // again.
    if (storage.Leaderboards().Rank(global, PlayerId(settings.players - 1)).Value().hasEntry) {
        std::printf("reusing %lld players in %s\n", static_cast<long long>(settings.players), settings.db.c_str());
        return true;
    }
    std::printf("loading %lld players into three boards...\n", static_cast<long long>(settings.players));
    // A fixed seed, so repeated loads draw the same sequence of values and runs of the same size
    // can be compared.
    std::mt19937_64 random(1);
    const auto started = Steady::now();
    constexpr std::int64_t kBatch = 20'000;
    std::vector<server::ScorePost> batch;
    for (std::int64_t player = 0; player < settings.players; ++player) {
        // The time grows by 1 ms per player, so players who share a value still have distinct
        // times. With only ten values for a million players, nearly every entry is part of a large
        // tie.
        batch.push_back({PlayerId(player), "Player" + std::to_string(player), "US", DrawValue(random), nowMs + player,
                         CurrentSessions(nowMs)});
        // The second condition flushes the final, possibly partial batch: 50,000 players go in as
        // 20,000, 20,000 and 10,000. Without it the last 10,000 would never be written, and
        // neither would the player the reuse check looks for.
        if (static_cast<std::int64_t>(batch.size()) == kBatch || player + 1 == settings.players) {
            if (!storage.Leaderboards().PostMany(batch).IsOk()) return false;
            batch.clear();
        }
    }
    std::printf("loaded in %.1f s\n", MicrosSince(started) / 1e6);
    return true;
}

// Calls the store directly, with no HTTP in between. It first samples players by value group, then
// times Rank for each group and Top for the first ten. The sampling lookups are not timed.
void ServerSide(server::Storage& storage, const Settings& settings, std::int64_t nowMs) {
    server::LeaderboardStore& store = storage.Leaderboards();
    const server::BoardSession weekly{0, server::Boards::SessionOf(server::Board::Weekly, nowMs)};
    std::mt19937_64 random(2);
    // Players of the top, middle and bottom value groups, found by their values.
    struct Group {
        const char* name;
        std::vector<std::string> players;
    } groups[] = {{"top value", {}}, {"middle value", {}}, {"bottom value", {}}};
    // Walks the ids in random strides of 1 to 50 so the samples are spread out, and stops once
    // each group has 200 players or the ids run out. With few players a group can stay short or
    // even empty.
    for (std::int64_t i = 0; i < settings.players && (groups[0].players.size() < 200 || groups[1].players.size() < 200 ||
                                                       groups[2].players.size() < 200);
         i += 1 + static_cast<std::int64_t>(random() % 50)) {
        const server::RankAnswer answer = store.Rank(weekly, PlayerId(i)).Value();
        // Splits by cube index: 12 is the top group (about 4% of the players), 8 to 11 the middle
        // (about 70%), 3 to 7 the bottom (about 26%). Being the rarest, the top group usually
        // decides how long the walk lasts.
        Group& group = groups[answer.value >= 12 ? 0 : answer.value >= 8 ? 1 : 2];
        if (group.players.size() < 200) group.players.push_back(PlayerId(i));
    }
    std::printf("\nserver side, %lld players\n", static_cast<long long>(settings.players));
    for (const Group& group : groups) {
        std::vector<double> micros;
        std::int64_t rankSum = 0;
        // Ten rounds over up to 200 players give up to 2,000 samples a group, enough for about
        // twenty of them to lie above the p99. Going round the whole group each time avoids asking
        // for the same player twice in a row.
        for (int round = 0; round < 10; ++round) {
            for (const std::string& player : group.players) {
                const auto started = Steady::now();
                // The ranks are summed to print the group's average rank beside its latency, which
                // shows whether the cost depends on how deep in the board a player stands.
                rankSum += store.Rank(weekly, player).Value().rank;
                micros.push_back(MicrosSince(started));
            }
        }
        const Latency latency = Percentiles(micros);
        std::printf("  own rank (%-12s, rank ~%9lld)  p50 %7.1f us  p99 %7.1f us   target p99 <= 1000 us  %s\n", group.name,
                    static_cast<long long>(micros.empty() ? 0 : rankSum / static_cast<std::int64_t>(micros.size())),
                    latency.p50, latency.p99, latency.p99 <= 1000 ? "ok" : "MISSED");
    }
    std::vector<double> micros;
    for (int i = 0; i < 2000; ++i) {
        const auto started = Steady::now();
        store.Top(weekly, 10);
        micros.push_back(MicrosSince(started));
    }
    const Latency top = Percentiles(micros);
    // The top ten is judged by its median, while own rank above is judged by its p99.
    std::printf("  top ten                                  p50 %7.1f us  p99 %7.1f us   target <= 200 us  %s\n",
                top.p50, top.p99, top.p50 <= 200 ? "ok" : "MISSED");
}

// Runs `request` from `clients` threads for `seconds`; each thread keeps one connection alive.
struct LoadResult {
    double perSecond = 0;
    Latency latency;
    // Requests for which the callback returned false. They are included in the rate and the
    // latency as well, so read those figures together with this count.
    std::int64_t failures = 0;
};

// Blocks until the load is over. Each thread owns its connection, its generator and its sample
// list, and sends its next request only after the previous one returned, so at most `clients`
// requests are in flight at once.
LoadResult RunClients(int port, int clients, double seconds,
                      const std::function<bool(httplib::Client&, int client, std::mt19937_64&)>& request) {
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> count{0}, failures{0};
    // Sized before any thread starts and never resized afterwards, so each thread can append to
    // its own inner vector without a lock.
    std::vector<std::vector<double>> micros(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
        // `client` is captured by copy because the loop variable changes while the threads start.
        // The rest is captured by reference, which holds because every thread is joined before
        // this function returns.
        threads.emplace_back([&, client] {
            httplib::Client http("127.0.0.1", port);
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            std::mt19937_64 random(static_cast<unsigned>(client) + 100);
            while (!stop.load(std::memory_order_relaxed)) {
                const auto started = Steady::now();
                if (!request(http, client, random)) ++failures;
                micros[static_cast<std::size_t>(client)].push_back(MicrosSince(started));
                count.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    const auto started = Steady::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // A thread looks at the flag only between requests, so those in flight still finish and are
    // counted. Relaxed reads are enough for it, since the joins below are what make the samples
    // visible to this thread.
    stop = true;
    for (std::thread& thread : threads) thread.join();
    std::vector<double> all;
    for (const auto& part : micros) all.insert(all.end(), part.begin(), part.end());
    LoadResult result;
    // The time is read after the joins, so it covers the last requests that the count includes.
    // For example, 30,000 requests over 3.01 s give about 9,967 per second, not 10,000.
    result.perSecond = static_cast<double>(count.load()) / (MicrosSince(started) / 1e6);
    result.latency = Percentiles(std::move(all));
    result.failures = failures.load();
    return result;
}

struct Account {
    std::string token;
    std::string playerId;
};

std::string Bearer(const Account& account) { return "Bearer " + account.token; }

// The two rates RedisReference divides by Redis's own. Both stay 0 when the sign-in fails, and the
// ratios then print as 0.
struct HttpFigures {
    double postsPerSecond = 0;
    double ranksPerSecond = 0;
};

// Runs four loads one after another: health checks, posts, own rank, top ten. Accounts are signed
// in after the first, which needs no token. Own rank follows the posts, so the accounts it asks
// about have had their turn to post.
HttpFigures OverHttp(const Settings& settings, int port) {
    HttpFigures figures;
    std::printf("\nover HTTP, %d keep-alive loopback clients, %.0f s each\n", settings.clients, settings.seconds);
    const LoadResult trivial = RunClients(port, settings.clients, settings.seconds, [](httplib::Client& http, int, auto&) {
        const httplib::Result result = http.Get("/health");
        // A Result is false when no answer arrived, so it has to be tested before its status is
        // read. The other callbacks follow the same pattern.
        return result && result->status == 200;
    });
    std::printf("  trivial requests    %9.0f /s   p50 %7.1f us  p99 %7.1f us   target >= 50000/s  %s\n",
                trivial.perSecond, trivial.latency.p50, trivial.latency.p99,
                trivial.perSecond >= 50'000 ? "ok" : "MISSED");

    // Entry i belongs to client thread i. The list is complete before the threads that index it
    // start, and they only read it, so it needs no lock.
    std::vector<Account> accounts;
    httplib::Client signer("127.0.0.1", port);
    for (int client = 0; client < settings.clients; ++client) {
        Value body = Value::MakeObject();
        // Four characters, sixteen hex digits and twelve zeros make a 32-character id, different
        // for each client and the same from run to run.
        body.Set("deviceId", "be0c" + PlayerId(client) + "000000000000");
        body.Set("deviceSecret", "bench-device-secret-" + std::to_string(client));
        const httplib::Result result = signer.Post("/v1/auth/anonymous", body.Dump(), "application/json");
        if (!result || result->status != 200) {
            std::printf("  sign-in failed: %s\n", result ? result->body.c_str() : "no answer");
            return figures;
        }
        const Value reply = engine::json::Parse(result->body).value;
        accounts.push_back({reply.Find("accessToken")->AsString(), reply.Find("user")->Find("playerId")->AsString()});
    }

    const LoadResult posts = RunClients(port, settings.clients, settings.seconds,
                                        [&](httplib::Client& http, int client, std::mt19937_64& random) {
                                            const Account& account = accounts[static_cast<std::size_t>(client)];
                                            Value data = Value::MakeObject();
                                            data.Set("userId", account.playerId);
                                            data.Set("userName", "bench");
                                            data.Set("countryCode", "US");
                                            data.Set("score", DrawValue(random));
                                            Value body = Value::MakeObject();
                                            body.Set("data", std::move(data));
                                            const httplib::Result result =
                                                http.Post("/v1/functions/c2Vyb2NTdGVTZWxiYWxsYWM",
                                                          {{"Authorization", Bearer(account)}}, body.Dump(),
                                                          "application/json");
                                            return result && result->status == 200;
                                        });
    std::printf("  posts (3 boards)    %9.0f /s   p50 %7.1f us  p99 %7.1f us   target >= 5000/s  %s\n", posts.perSecond,
                posts.latency.p50, posts.latency.p99, posts.perSecond >= 5'000 ? "ok" : "MISSED");

    const LoadResult ranks = RunClients(port, settings.clients, settings.seconds,
                                        [&](httplib::Client& http, int client, std::mt19937_64&) {
                                            const Account& account = accounts[static_cast<std::size_t>(client)];
                                            Value data = Value::MakeObject();
                                            data.Set("userId", account.playerId);
                                            data.Set("leaderboard", "Global");
                                            Value body = Value::MakeObject();
                                            body.Set("data", std::move(data));
                                            const httplib::Result result =
                                                http.Post("/v1/functions/a25hUnRlR2VsYmFsbGFj",
                                                          {{"Authorization", Bearer(account)}}, body.Dump(),
                                                          "application/json");
                                            return result && result->status == 200;
                                        });
    std::printf("  own rank            %9.0f /s   p50 %7.1f us  p99 %7.1f us\n", ranks.perSecond, ranks.latency.p50,
                ranks.latency.p99);

    const LoadResult tops = RunClients(port, settings.clients, settings.seconds,
                                       [&](httplib::Client& http, int client, std::mt19937_64&) {
                                           Value body = Value::MakeObject();
                                           // Session 1 of the Global board, the same one Load
                                           // checks for its last player, so this query reads the
                                           // board that was filled with all the loaded players.
                                           body.Set("collection", "Leaderboard/Global/Session/1/Score");
                                           body.Set("limit", 10);
                                           const httplib::Result result = http.Post(
                                               "/v1/documents/query",
                                               {{"Authorization", Bearer(accounts[static_cast<std::size_t>(client)])}},
                                               body.Dump(), "application/json");
                                           return result && result->status == 200;
                                       });
    std::printf("  top ten             %9.0f /s   p50 %7.1f us  p99 %7.1f us\n", tops.perSecond, tops.latency.p50,
                tops.latency.p99);
    if (trivial.failures + posts.failures + ranks.failures + tops.failures > 0) {
        std::printf("  failed requests: %lld\n",
                    static_cast<long long>(trivial.failures + posts.failures + ranks.failures + tops.failures));
    }
    figures.postsPerSecond = posts.perSecond;
    figures.ranksPerSecond = ranks.perSecond;
    return figures;
}

// Judges by the exit status alone, as all output is discarded. `command -v` is built into the
// shell, hence std::system; the name is pasted into the command as it is, so pass a plain program
// name.
bool OnPath(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a redis-benchmark command and answers its requests per second (0 when it failed).
double RedisRate(const std::string& command) {
    // Only standard output is read. The loop below runs until end of file, so the call lasts as
    // long as the benchmark command does.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return 0;
    std::string output;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    pclose(pipe);
    // The quiet summary ends "...: 50517.80 requests per second, p50=0.687 msec".
    const std::size_t at = output.rfind(" requests per second");
    if (at == std::string::npos) return 0;
    // Finds the space in front of the number: in "...: 50517.80 requests per second" the text
    // between the two spaces is "50517.80". If there is no earlier space, npos + 1 wraps to 0 and
    // the text is taken from its beginning.
    const std::size_t start = output.rfind(' ', at - 1);
    return std::atof(output.substr(start + 1, at - start - 1).c_str());
}

// The reference ratio: a Redis sorted set of 1M members on loopback, unpipelined.
void RedisReference(int clients, const HttpFigures& ours) {
    std::printf("\nreference: Redis sorted set, 1M members, %d clients unpipelined\n", clients);
    if (!OnPath("redis-server") || !OnPath("redis-benchmark")) {
        std::printf("  redis-server / redis-benchmark not installed (Debian: redis-server redis-tools): skipped\n");
        return;
    }
    // A port between 16379 and 17378, away from Redis's default 6379, so a server already running
    // there is left alone. Process 12345 gets 16724, and benches running side by side rarely
    // collide.
    const int port = 16379 + static_cast<int>(getpid() % 1000);
    const pid_t redis = fork();
    if (redis == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string portText = std::to_string(port);
        execlp("redis-server", "redis-server", "--port", portText.c_str(), "--bind", "127.0.0.1", "--save", "",
               "--appendonly", "no", static_cast<char*>(nullptr));
        // Reached only when execlp fails. _exit skips the stdio flush, so text still buffered from
        // the parent is not printed a second time by the child.
        _exit(127);
    }
    // Gives the new server time to start listening, since nothing below waits for it to be ready.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::string base =
        "redis-benchmark -h 127.0.0.1 -p " + std::to_string(port) + " -c " + std::to_string(clients) + " -q";
    // Fills the set before anything is measured: two million adds over a million possible member
    // names, sent 64 at a time to be quick. Its rate is thrown away. The two measured runs leave
    // out -P, so each connection waits for every reply, as the HTTP clients do.
    RedisRate(base + " -n 2000000 -r 1000000 -P 64 zadd lb __rand_int__ m:__rand_int__");
    const double zadd = RedisRate(base + " -n 200000 -r 1000000 zadd lb __rand_int__ m:__rand_int__");
    // Counts the members from a random score upwards, the sorted-set counterpart of asking for a
    // player's rank.
    const double zcount = RedisRate(base + " -n 200000 -r 1000000 zcount lb __rand_int__ +inf");
    // 5,000 posts/s against 50,000 ZADD/s prints 0.10. RedisRate answers 0 for a failed command,
    // and the test keeps that from becoming a division by zero.
    std::printf("  ZADD   %9.0f /s   posts/s : ZADD/s   = %.2f\n", zadd, zadd > 0 ? ours.postsPerSecond / zadd : 0.0);
    std::printf("  ZCOUNT %9.0f /s   ranks/s : ZCOUNT/s = %.2f\n", zcount,
                zcount > 0 ? ours.ranksPerSecond / zcount : 0.0);
    kill(redis, SIGTERM);
    waitpid(redis, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    // Reads arguments in pairs. An unknown flag is skipped together with its value, and a last
    // flag without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--players") {
            settings.players = std::atoll(argv[i + 1]);
        } else if (flag == "--clients") {
            settings.clients = std::atoi(argv[i + 1]);
        } else if (flag == "--seconds") {
            settings.seconds = std::atof(argv[i + 1]);
        } else if (flag == "--db") {
            settings.db = argv[i + 1];
        }
    }
    // atoll and atoi give 0 for text that is not a number, so a mistyped count ends up here as
    // well.
    if (settings.players < 1 || settings.clients < 1) {
        std::fprintf(stderr, "usage: bench_leaderboard [--players N] [--clients C] [--seconds S] [--db FILE]\n");
        return 2;
    }
    // Set only when the path was made up here, so the clean-up at the end never touches a file
    // named with --db.
    bool temporary = false;
    if (settings.db.empty()) {
        settings.db = (std::filesystem::temp_directory_path() / ("tarvelo-bench-" + std::to_string(getpid()) + ".db")).string();
        temporary = true;
    }
    engine::Log::SetEnabled(false);
    // Read once and passed to both the load and the measurements, so they work on the same weekly
    // session even if the week turns over during a long load.
    const std::int64_t nowMs = server::SystemClock().NowMs();
    {
        // Lives only in this block, so the bench's own storage is closed before the server opens
        // the same file.
        server::Result<std::unique_ptr<server::SqliteStorage>> storage = server::SqliteStorage::Open(settings.db, 2);
        if (!storage || !Load(*storage.Value(), settings, nowMs)) {
            std::fprintf(stderr, "cannot load %s\n", settings.db.c_str());
            return 1;
        }
        ServerSide(*storage.Value(), settings, nowMs);
    }

    server::ServerOptions options;
    // Port 0 lets the system choose a free port; the one actually in use is read from
    // service.Port() once Start has succeeded.
    options.port = 0;
    options.databasePath = settings.db;
    options.rateLimitPerSecond = 0;
    options.logRequests = false;
    options.threads = settings.clients + 4;  // each keep-alive connection holds a thread
    server::Server service(options);
    std::string error;
    if (!service.Start(&error)) {
        std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
        return 1;
    }
    const HttpFigures figures = OverHttp(settings, service.Port());
    // Stopped before the Redis reference so the two do not compete for the processor, and before
    // the database files are deleted.
    service.Stop();
    RedisReference(settings.clients, figures);

    if (temporary) {
        std::error_code ignored;
        // SQLite can leave -wal and -shm files beside the database, so they go with it. The
        // error_code form does not throw, and a file that is missing or cannot be removed leaves
        // the exit code at 0.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(settings.db + suffix, ignored);
        std::filesystem::remove_all(settings.db + "-keys", ignored);
    }
    return 0;
}
