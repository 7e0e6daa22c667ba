#pragma once
// The JSON documents the game and the server handle most, as compact text, built with engine/json so
// the benchmarks read exactly what the game writes.
#include <string>
#include <vector>

namespace bench {

struct Document {
    const char* name;
    std::string text;
};

// A saved game with 120 cubes; the player's cloud record carrying such a game; a leaderboard page of
// 100 documents (the server's largest); an analytics upload of 25 events.
std::vector<Document> JsonDocuments();

}  // namespace bench
