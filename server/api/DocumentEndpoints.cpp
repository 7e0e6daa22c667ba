/*
 * Answers one fixed kind of document query, the top scores of a board's session, on top of the
 * leaderboard service. The handler reads the collection path and options, rejects shapes it cannot
 * serve, and then turns each score entry into a document with id, path and fields. Malformed
 * requests are errors, but a well-formed path naming an unknown board or session key gives an
 * empty list.
 */
#include "server/api/DocumentEndpoints.h"

#include "server/api/Caller.h"
#include "server/api/JsonBody.h"
#include "server/api/Router.h"
#include "server/api/ServerContext.h"
#include "server/functions/Arguments.h"
#include "server/leaderboard/LeaderboardService.h"

namespace server {
namespace {

using engine::json::Value;

// A session key as the client writes it: canonical decimal (no sign, no leading zeros).
bool ParseSessionKey(const std::string& text, std::int64_t& session) {
    // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the loop cannot overflow.
    // "0" passes but "07" does not, which leaves each session exactly one spelling.
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return false;
    session = 0;
    for (char c : text) {
        // The output may already hold the leading digits at this point, so callers may use it only
        // after true.
        if (c < '0' || c > '9') return false;
        session = session * 10 + (c - '0');
    }
    return true;
}

// Empty parts are kept: "a//b" gives "a", "", "b", and a trailing slash adds an empty last part.
// The caller's count of five therefore rejects paths with stray slashes at either end.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

}  // namespace

void DocumentEndpoints::Register(Router& router, ServerContext& context) {
    router.Exact("POST", "/v1/documents/query", [&context](const HttpRequest& request, HttpResponse& response) {
        std::optional<Account> caller = Caller::Require(context.accounts, request, response);
        if (!caller) return;
        Result<Value> body = JsonBody::ParseObject(request);
        if (!body) return response.SetError(body.GetStatus());
        Result<std::string> collection = Arguments::String(body.Value(), "collection", true);
        if (!collection) return response.SetError(collection.GetStatus());
        Result<std::string> orderBy = Arguments::String(body.Value(), "orderBy", false, "Value");
        if (!orderBy) return response.SetError(orderBy.GetStatus());
        Result<std::string> direction = Arguments::String(body.Value(), "direction", false, "DESCENDING");
        if (!direction) return response.SetError(direction.GetStatus());
        std::int64_t limit = 10;
        if (body.Value().Contains("limit")) {
            Result<std::int64_t> given = Arguments::Integer(body.Value(), "limit");
            if (!given) return response.SetError(given.GetStatus());
            limit = given.Value();
        }

        const std::vector<std::string> parts = Split(collection.Value());
        // Parts 1 and 3 are the variable ones, board and session key; they are resolved further
        // down, where a bad value is not an error.
        if (parts.size() != 5 || parts[0] != "Leaderboard" || parts[2] != "Session" || parts[4] != "Score") {
            return response.SetError({StatusCode::InvalidArgument,
                                      "only Leaderboard/{board}/Session/{key}/Score collections can be queried"});
        }
        // The defaults above equal the only accepted values, so a client may leave both options
        // out.
        if (orderBy.Value() != "Value" || direction.Value() != "DESCENDING") {
            return response.SetError({StatusCode::Unimplemented, "score collections are ordered by Value, DESCENDING"});
        }
        // The range is checked while the limit is still 64 bits wide, so the cast to int below
        // cannot change it.
        if (limit < 1 || limit > LeaderboardService::kMaxTopLimit) {
            return response.SetError({StatusCode::InvalidArgument, "limit must be between 1 and 100"});
        }

        Value documents = Value::MakeArray();
        const std::optional<Board> board = Boards::FromName(parts[1]);
        std::int64_t session = 0;
        // An unknown board or a key no period has is an empty collection, as in any document store.
        if (board && ParseSessionKey(parts[3], session)) {
            Result<std::vector<ScoreEntry>> entries =
                context.leaderboards.Top(*board, session, static_cast<int>(limit));
            if (!entries) return response.SetError(entries.GetStatus());
            for (const ScoreEntry& entry : entries.Value()) {
                Value fields = Value::MakeObject();
                fields.Set("Name", entry.name);
                fields.Set("Value", entry.value);
                fields.Set("CountryCode", entry.countryCode);
                Value document = Value::MakeObject();
                document.Set("id", entry.playerId);
                // Built from the collection text as the client sent it, so the path extends the
                // one that was queried.
                document.Set("path", collection.Value() + "/" + entry.playerId);
                document.Set("fields", std::move(fields));
                documents.Push(std::move(document));
            }
        }
        Value reply = Value::MakeObject();
        reply.Set("documents", std::move(documents));
        response.SetJson(200, reply);
    });
}

}  // namespace server
