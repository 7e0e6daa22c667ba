/*
 * Turns the stored JSON document into a SavedGame and back. Parse first runs ShapeProblem over the
 * whole document, so the Read helpers after it meet only numbers or absent members. It then
 * settles the single values, reads the cubes, which may still raise the highest index, and ends
 * with the waiting cube. Encode writes the member names that Parse looks up; a name changed on one
 * side only would read as absent, not as an error.
 */
#include "game/data/SavedGameCodec.h"

#include <cmath>
#include <limits>
#include <utility>

namespace game {

using engine::Vector3;
using engine::json::Value;

namespace {

bool IsNumberOrAbsent(const Value& object, const char* key) {
    const Value* member = object.Find(key);
    return member == nullptr || member->IsNumber();
}

double ReadDouble(const Value& object, const char* key) {
    const Value* member = object.Find(key);
    return member ? member->AsDouble(0.0) : 0.0;
}

// Whole numbers; a real is truncated, one beyond the int range reads as `outOfRange`.
int ReadInt(const Value& object, const char* key, int outOfRange) {
    const Value* member = object.Find(key);
    if (member == nullptr) return 0;
    double d = member->AsDouble(0.0);
    // The bounds are one wider than int because the cast truncates: 2147483647.5 passes and
    // becomes 2147483647, while 2147483648.0 is refused. The negated test also refuses NaN.
    // Casting such values to int would be undefined behaviour.
    if (!(d > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          d < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)) {
        return outOfRange;
    }
    return static_cast<int>(d);
}

float ReadFloat(const Value& object, const char* key) {
    const Value* member = object.Find(key);
    return member ? member->AsFloat(0.0f) : 0.0f;
}

// A NaN coordinate fails its comparisons and so counts as outside.
bool InBox(Vector3 p, Vector3 min, Vector3 max) {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

// The shape check, before any value is taken: empty when the document is usable.
std::string ShapeProblem(const Value& doc) {
    if (!doc.IsObject()) return "the document is not an object";
    for (const char* key : {"gameDuration", "score", "currentNumIndex", "highestIndex", "reviveTime"}) {
        if (!IsNumberOrAbsent(doc, key)) return std::string("\"") + key + "\" is not a number";
    }
    const Value* blocks = doc.Find("blocks");
    // A document without cubes is usable and restores an empty lane.
    if (blocks == nullptr) return {};
    if (!blocks->IsArray()) return "\"blocks\" is not an array";
    for (std::size_t n = 0; n < blocks->Size(); ++n) {
        const Value& entry = blocks->At(n);
        if (!entry.IsObject()) return "cube " + std::to_string(n) + " is not an object";
        for (const char* key : {"posX", "posY", "posZ", "rotX", "rotY", "rotZ", "index"}) {
            if (!IsNumberOrAbsent(entry, key)) {
                return "cube " + std::to_string(n) + ": \"" + key + "\" is not a number";
            }
        }
    }
    return {};
}

}  // namespace

SavedGameResult SavedGameCodec::Parse(const Value& doc, Vector3 arenaMin, Vector3 arenaMax) {
    SavedGameResult result;
    result.unusable = ShapeProblem(doc);
    if (!result.unusable.empty()) return result;
    result.usable = true;
    SavedGame& game = result.game;
    auto dropped = [&result](std::string what) { result.dropped.push_back(std::move(what)); };

    game.gameDuration = ReadFloat(doc, "gameDuration");
    game.score = ReadDouble(doc, "score");
    // Written as a negation so that NaN, which fails every comparison, is dropped too.
    if (!(game.score >= 0.0) || std::isinf(game.score)) {
        dropped("score " + std::to_string(game.score));
        game.score = 0.0;
    }
    // The fallback -1 fails the check below, so a number too large for int is dropped, not
    // clamped; the dropped line then shows -1 instead of the stored number.
    game.reviveTime = ReadInt(doc, "reviveTime", -1);
    if (game.reviveTime < 0) {
        dropped("revive count " + std::to_string(game.reviveTime));
        game.reviveTime = 0;
    }
    game.highestIndex = ReadInt(doc, "highestIndex", -1);
    // An absent member reads as 0, which is in range, so it stays 0 here and does not become
    // kStartHighestIndex.
    if (game.highestIndex < 0 || game.highestIndex > kMaxIndex) {
        dropped("highest index " + std::to_string(game.highestIndex));
        game.highestIndex = kStartHighestIndex;
    }
    if (const Value* blocks = doc.Find("blocks")) {
        std::size_t n = 0;
        for (const Value& entry : blocks->Elements()) {
            // Counts entries read, including those left out below. With 403 entries, 0 to 399 are
            // examined; at the next one n is 400 and "3 cubes over the limit" is noted once. The
            // increment is why the messages below use n - 1.
            if (n++ == kMaxRestoredBlocks) {
                dropped(std::to_string(blocks->Size() - kMaxRestoredBlocks) + " cubes over the limit of " +
                        std::to_string(kMaxRestoredBlocks));
                break;
            }
            SavedCube cube;
            cube.pos = {ReadFloat(entry, "posX"), ReadFloat(entry, "posY"), ReadFloat(entry, "posZ")};
            cube.rot = {ReadFloat(entry, "rotX"), ReadFloat(entry, "rotY"), ReadFloat(entry, "rotZ")};
            cube.index = ReadInt(entry, "index", -1);
            if (cube.index < 0 || cube.index > kMaxIndex) {
                dropped("cube " + std::to_string(n - 1) + " of index " + std::to_string(cube.index));
                continue;
            }
            if (!InBox(cube.pos, arenaMin, arenaMax)) {
                dropped("cube " + std::to_string(n - 1) + " outside the arena");
                continue;
            }
            // Runs only for cubes that are kept: with a stored highest of 5, a kept cube of index
            // 7 makes it 7, while a dropped one changes nothing.
            if (cube.index > game.highestIndex) game.highestIndex = cube.index;
            game.blocks.push_back(cube);
        }
    }
    // The fallback is -2 because -1 is a valid value here, meaning no cube waits.
    game.currentNumIndex = ReadInt(doc, "currentNumIndex", -2);
    if (game.currentNumIndex < -1 || game.currentNumIndex > kMaxIndex) {
        dropped("waiting cube of index " + std::to_string(game.currentNumIndex));
        game.currentNumIndex = -1;
    }
    return result;
}

Value SavedGameCodec::Encode(const SavedGame& game) {
    Value blocks = Value::MakeArray();
    for (const SavedCube& cube : game.blocks) {
        Value entry = Value::MakeObject();
        entry.Set("posX", cube.pos.x);
        entry.Set("posY", cube.pos.y);
        entry.Set("posZ", cube.pos.z);
        entry.Set("rotX", cube.rot.x);
        entry.Set("rotY", cube.rot.y);
        entry.Set("rotZ", cube.rot.z);
        entry.Set("index", cube.index);
        blocks.Push(std::move(entry));
    }
    Value doc = Value::MakeObject();
    doc.Set("gameDuration", game.gameDuration);
    doc.Set("score", game.score);
    doc.Set("currentNumIndex", game.currentNumIndex);
    doc.Set("blocks", std::move(blocks));
    doc.Set("highestIndex", game.highestIndex);
    doc.Set("reviveTime", game.reviveTime);
    return doc;
}

}  // namespace game
