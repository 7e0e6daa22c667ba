/*
 * Reads the network's settings from JSON and stops at the first fault, so a caller gets either a
 * complete set or an error. LoadFile hands the file's whole text to FromText, which checks the
 * root, the seed and then each app entry.
 */
#include "adnet/network/AdnetSettings.h"

#include <fstream>
#include <sstream>

#include "engine/json/Parse.h"

namespace adnet {

server::Result<AdnetSettings> AdnetSettings::FromText(std::string_view text) {
    const engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed) return server::Status(server::StatusCode::InvalidArgument, "not JSON: " + parsed.error.Describe());
    const engine::json::Value& root = parsed.value;
    if (!root.IsObject()) return server::Status(server::StatusCode::InvalidArgument, "the settings must be an object");
    AdnetSettings settings;
    if (const engine::json::Value* seed = root.Find("seed")) {
        // Negative seeds are refused before the cast to unsigned, which would turn -1 into a huge
        // number.
        if (!seed->IsInt() || seed->AsInt64() < 0) {
            return server::Status(server::StatusCode::InvalidArgument, "seed takes a whole number, 0 or more");
        }
        settings.seed = static_cast<std::uint64_t>(seed->AsInt64());
    }
    const engine::json::Value* apps = root.Find("apps");
    // The list is required but may be empty, which gives settings that serve no app.
    if (!apps || !apps->IsArray()) {
        return server::Status(server::StatusCode::InvalidArgument, "apps must be a list of app entries");
    }
    for (const engine::json::Value& entry : apps->Elements()) {
        std::string error;
        std::optional<AppBehaviour> app = AppBehaviour::FromJson(entry, error);
        if (!app) return server::Status(server::StatusCode::InvalidArgument, error);
        // AdNetwork keeps apps in a map by key, where a repeat would silently replace the earlier
        // entry. The message gives the app's name, if it has one, and not the key.
        for (const AppBehaviour& earlier : settings.apps) {
            if (earlier.appKey == app->appKey) {
                return server::Status(server::StatusCode::InvalidArgument,
                                      "an app key appears twice" + (app->name.empty() ? "" : " (" + app->name + ")"));
            }
        }
        settings.apps.push_back(std::move(*app));
    }
    return settings;
}

server::Result<AdnetSettings> AdnetSettings::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return server::Status(server::StatusCode::NotFound, "cannot read the settings file " + path);
    std::ostringstream text;
    text << file.rdbuf();
    server::Result<AdnetSettings> settings = FromText(text.str());
    // Keeps the status code and puts the path in front of the message.
    if (!settings) return server::Status(settings.GetStatus().Code(), path + ": " + settings.GetStatus().Message());
    return settings;
}

}  // namespace adnet
