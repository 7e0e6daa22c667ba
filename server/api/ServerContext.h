#pragma once
// What the endpoints work with: the services of one running server. Owned by Server; the
// endpoints hold references for the server's life.
#include <functional>
#include <string>

namespace server {

namespace auth {
class DevIdentityProvider;
}

class AccountService;
class AnalyticsService;
class Clock;
class CountryService;
class DataTreeService;
class FunctionRegistry;
class LeaderboardService;
class RemoteConfigService;
class Storage;
struct ServerOptions;

struct ServerContext {
    const ServerOptions& options;
    const Clock& clock;
    Storage& storage;
    AccountService& accounts;
    LeaderboardService& leaderboards;
    DataTreeService& dataTree;
    FunctionRegistry& functions;
    RemoteConfigService& config;
    AnalyticsService& analytics;
    const CountryService& countries;
    const auth::DevIdentityProvider* devIdentityProvider;  // null unless development sign-in is on
    std::function<std::string()> metricsText;
};

}  // namespace server
