// Preference writes and reads, and a full save-file round trip, as the game does them. Prints the
// median and p99 of each, and a preference write beside a bare SQLite upsert on the same kind of
// file in the same run (the ratio is what the store's own work costs). Target: a preference write
// under 50 us median.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/json/Value.h"
#include "engine/platform/DataDirectory.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/ISaveData.h"
#include "game/data/SaveGameManager.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Figures {
    double median;
    double p99;
};

// Times each call of op on its own and reduces the samples to two order statistics. iterations
// must be at least 1, since the median is read from the vector without a check for empty.
Figures Measure(int iterations, const std::function<void(int)>& op) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(iterations));
    for (int i = 0; i < iterations; ++i) {
        auto start = Clock::now();
        op(i);
        // The clock is read again before push_back runs, so storing the sample is not part of it.
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    // With 5000 samples these are sorted indexes 2500 and 4950, with 1000 they are 500 and 990. An
    // even count takes the upper of the two middle samples, not their mean.
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

void Print(const char* what, Figures f) { std::printf("%-44s median %8.1f us   p99 %8.1f us\n", what, f.median, f.p99); }

// A record the size of the ads manager's: one counter.
struct AdsRecord : game::ISaveData {
    int viewed = 0;
    engine::json::Value GetData() const override {
        engine::json::Value v;
        v["RewardAdsViewed"] = engine::json::Value(static_cast<std::int64_t>(viewed));
        return v;
    }
    // The loaded text is ignored, so viewed keeps the value the loop gave it and a load adds no
    // parsing here.
    void SetData(const std::string&) override {}
    void RegisterSaveData() override {}
    // Reports a change on every call, whatever SetDataChanged was told.
    bool DataChanged() const override { return true; }
    void SetDataChanged(bool) override {}
};

// The baseline: one prepared statement run again and again on a single key. The first pass on a
// new file inserts the row and the later ones take the conflict branch and update it. With no
// explicit transaction, each step commits by itself.
Figures BareUpsert(const std::string& path, int iterations) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
                       -1, &stmt, nullptr);
    Figures f = Measure(iterations, [&](int i) {
        // SQLITE_STATIC fits because the literal outlives the statement, so SQLite need not copy
        // it.
        sqlite3_bind_text(stmt, 1, "diamond", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, i);
        sqlite3_step(stmt);
        // A stepped statement must be reset before it can be bound again, so this belongs to the
        // timed work.
        sqlite3_reset(stmt);
    });
    // The statement goes first: sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return f;
}
}  // namespace

int main() {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time in separate folders.
    fs::path dir = fs::temp_directory_path() / ("tarvelo-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::DataDirectory::SetOverride(dir.string());
    engine::Log::SetEnabled(false);
    constexpr int kIterations = 5000;

    engine::PreferenceStore& store = engine::PreferenceStore::Open((dir / "preferences.sqlite").string());
    Figures write = Measure(kIterations, [&](int i) { store.SetInt("diamond", i); });
    // The writes above have already stored the key, so this times finding a value, not falling
    // back to the default.
    Figures read = Measure(kIterations, [&](int) { (void)store.GetInt("diamond", 0); });
    Figures bare = BareUpsert((dir / "bare.sqlite").string(), kIterations);

    AdsRecord ads;
    game::SaveGameManager& saves = game::SaveGameManager::instance();
    saves.RegisterMandatoryData("ads", ads);
    Figures roundTrip = Measure(1000, [&](int i) {
        // A new count each pass, so successive saves carry different data.
        ads.viewed = i;
        saves.Save(true, true, true);
        saves.Load(true, true);
    });

    Print("preference write (SetInt)", write);
    Print("preference read (GetInt)", read);
    Print("bare SQLite upsert, same settings", bare);
    Print("save files: save + load of both sets", roundTrip);
    std::printf("preference write vs bare upsert: %.2fx; write median %s the 50 us target\n",
                write.median / bare.median, write.median < 50.0 ? "meets" : "misses");

    // The store is closed before the folder holding its database is deleted; store must not be
    // used after this.
    engine::PreferenceStore::CloseCurrent();
    fs::remove_all(dir);
    return 0;
}
