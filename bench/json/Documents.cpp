/*
 * Builds the benchmark's sample texts by filling engine/json Value trees and dumping them. Each
 * builder works from the inside out: leaf objects are filled, moved into an array, and the array
 * is moved into the root before Dump. Numbers come from constants and the loop index alone, with
 * no clock or random source, so runs can be compared. Members print in the order they are Set, so
 * reordering the calls changes the text.
 */
#include "bench/json/Documents.h"

#include <cstdint>
#include <string>

#include "engine/json/Value.h"

namespace bench {

namespace {
using engine::json::Value;

// Cubes spread over the lane as play leaves them: x in -2.6..2.6, resting on the floor or on each other,
// turned a little.
std::string SavedGame(int cubes) {
    Value blocks = Value::MakeArray();
    // A count of zero skips the loop and leaves an empty blocks array.
    for (int i = 0; i < cubes; ++i) {
        Value cube = Value::MakeObject();
        cube.Set("posX", -2.6f + static_cast<float>(i % 5) * 1.3f + static_cast<float>(i % 7) * 0.0137f);
        // Integer division stacks 40 cubes to a layer. Cube 85 is in layer 2 and 85 % 3 is 1, so
        // its height is 0.5 + 2.0 + 0.0021 = 2.5021.
        cube.Set("posY", 0.5f + static_cast<float>(i / 40) * 1.0f + static_cast<float>(i % 3) * 0.0021f);
        cube.Set("posZ", -1.0f + static_cast<float>(i % 9) * 1.1f + static_cast<float>(i % 11) * 0.031f);
        cube.Set("rotX", static_cast<float>(i % 4) * 0.73f);
        cube.Set("rotY", static_cast<float>(i % 13) * 27.691f);
        cube.Set("rotZ", static_cast<float>(i % 6) * -0.41f);
        // Cycles through 1 to 11.
        cube.Set("index", i % 11 + 1);
        blocks.Push(std::move(cube));
    }
    Value game = Value::MakeObject();
    game.Set("gameDuration", 1834.2734375f);
    game.Set("score", 40960.0);
    game.Set("currentNumIndex", 4);
    game.Set("blocks", std::move(blocks));
    game.Set("highestIndex", 12);
    game.Set("reviveTime", 1);
    return game.Dump();
}

std::string Profile(const std::string& savedGame) {
    Value record = Value::MakeObject();
    record.Set("CurrentScore", 40960.0);
    record.Set("HigestScore", 131072.0);
    record.Set("CurrentGameCount", 57);
    // The game goes in as a string, not as a nested object, so Dump must escape each quote in it
    // and a parser must undo that.
    record.Set("CurrentSaveGame", savedGame);
    record.Set("CoinQuantity", 1250);
    record.Set("BoomQuantity", 3);
    record.Set("RainbowQuantity", 2);
    record.Set("TournamentVersion", 7);
    record.Set("TournamentScore", 2048);
    return record.Dump();
}

std::string LeaderboardPage(int entries) {
    static const char* const kCountries[] = {"US", "VN", "DE", "BR", "JP", "FR", "IN"};
    const std::string collection = "Leaderboard/Weekly/Session/1704067200000/Score";
    Value documents = Value::MakeArray();
    for (int i = 0; i < entries; ++i) {
        // With 100 entries the number runs from 100000 to 883981, always six digits, so the ids
        // are equally long.
        const std::string id = "c0ffee" + std::to_string(100000 + i * 7919) + "d3adb33f0a1b2c3d4e5f";
        Value fields = Value::MakeObject();
        fields.Set("Name", "Player" + std::to_string(10000 + i * 37));
        // Scores fall by one per entry, from 255 to 156 on a page of 100.
        fields.Set("Value", 255 - i);
        fields.Set("CountryCode", kCountries[i % 7]);
        Value document = Value::MakeObject();
        document.Set("id", id);
        document.Set("path", collection + "/" + id);
        document.Set("fields", std::move(fields));
        documents.Push(std::move(document));
    }
    Value page = Value::MakeObject();
    page.Set("documents", std::move(documents));
    return page.Dump();
}

std::string AnalyticsUpload(int events) {
    static const char* const kNames[] = {"ADS_REWARD_COMPLETE", "LEVEL_UP", "GAME_START", "GAME_OVER", "BOOSTER_USE"};
    Value list = Value::MakeArray();
    for (int i = 0; i < events; ++i) {
        Value params = Value::MakeObject();
        params.Set("location", i % 2 == 0 ? "home" : "gameplay");
        params.Set("score", 1024 * (i + 1));
        params.Set("duration", 12.5 + i * 0.25);
        Value event = Value::MakeObject();
        event.Set("name", kNames[i % 5]);
        event.Set("params", std::move(params));
        // The base time does not fit in 32 bits, so the sum is made in 64.
        event.Set("timeMs", static_cast<std::int64_t>(1704283200000) + i * 1500);
        list.Push(std::move(event));
    }
    Value upload = Value::MakeObject();
    upload.Set("userId", "5f2b9c0e8a7d4613b0e9f8a7c6d5e4f3");
    upload.Set("events", std::move(list));
    return upload.Dump();
}
}  // namespace

std::vector<Document> JsonDocuments() {
    const std::string savedGame = SavedGame(120);
    // The same text serves as a document of its own and as the string inside the cloud record.
    return {{"saved game, 120 cubes", savedGame},
            {"player cloud record", Profile(savedGame)},
            {"leaderboard page, 100", LeaderboardPage(100)},
            {"analytics upload, 25", AnalyticsUpload(25)}};
}

}  // namespace bench
