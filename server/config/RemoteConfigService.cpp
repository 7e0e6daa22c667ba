/*
 * Checks configuration values before they reach the store and supplies the ones a new store begins
 * with. Set runs Check and writes only when it passes, while Initialize hands Defaults to the
 * store without that check, so a changed default must be kept valid by hand. Check applies the
 * general key and size rules first, then a type rule chosen by key.
 */
#include "server/config/RemoteConfigService.h"

#include "engine/json/Parse.h"

namespace server {
namespace {

bool IsWholeNumber(const std::string& value) {
    // Any 18 digits fit a signed 64-bit integer. Signs, points and blanks are refused, but leading
    // zeros pass, as in "007".
    if (value.empty() || value.size() > 18) return false;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

Status CheckGameList(const std::string& value) {
    const engine::json::ParseResult parsed = engine::json::Parse(value, 8);
    if (!parsed) return {StatusCode::InvalidArgument, "NewGameList is not JSON: " + parsed.error.Describe()};
    if (!parsed.value.IsArray()) return {StatusCode::InvalidArgument, "NewGameList must be a JSON array"};
    for (const engine::json::Value& game : parsed.value.Elements()) {
        if (!game.IsObject()) return {StatusCode::InvalidArgument, "each NewGameList element must be an object"};
        for (const char* member : {"Id", "Name", "LogoLink"}) {
            const engine::json::Value* field = game.Find(member);
            // A missing member is accepted and one of another type is not: {} passes, {"Id": 5}
            // fails. An empty array passes too.
            if (field && !field->IsString()) {
                return {StatusCode::InvalidArgument, std::string("NewGameList member ") + member + " must be a string"};
            }
        }
    }
    return Status::Ok();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RemoteConfigService::Defaults() {
    return {{kAutoFindNextBlock, "true"}, {kTimeBetween2IntersGameplay, "119"}, {kTimeBetween2IntersGeneral, "29"}};
}

Status RemoteConfigService::Initialize() { return mStore.SeedIfNew(Defaults()); }

Status RemoteConfigService::Check(const std::string& key, const std::string& value) {
    if (key.empty() || key.size() > kMaxKeyBytes) return {StatusCode::InvalidArgument, "a key is 1-256 characters"};
    for (char c : key) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return {StatusCode::InvalidArgument, "a key holds only letters, digits and '_'"};
    }
    // Tested before the type rules, so the JSON parser never gets a longer text from here. An
    // empty value passes this line but fails the number and true/false rules below.
    if (value.size() > kMaxValueBytes) return {StatusCode::InvalidArgument, "a value is at most 65536 bytes"};
    if (key == kTimeBetween2IntersGameplay || key == kTimeBetween2IntersGeneral) {
        if (!IsWholeNumber(value)) return {StatusCode::InvalidArgument, key + " must be a whole number of seconds"};
    } else if (key == kAutoFindNextBlock) {
        if (value != "true" && value != "false") return {StatusCode::InvalidArgument, key + " must be true or false"};
    } else if (key == kNewGameList) {
        return CheckGameList(value);
    }
    return Status::Ok();
}

Status RemoteConfigService::Set(const std::string& key, const std::string& value) {
    Status status = Check(key, value);
    // Returning here leaves the store untouched, so a refused value does not replace the earlier
    // one.
    if (!status.IsOk()) return status;
    return mStore.Set(key, value);
}

}  // namespace server
