#include "game/data/GameData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/NumberText.h"
#include "engine/json/Parse.h"
#include "engine/json/Record.h"
#include "engine/json/Writer.h"
#include "engine/store/PreferenceStore.h"
#include "game/data/PlayerData.h"

namespace game {

namespace {

using engine::json::Value;

engine::PreferenceStore& Store() { return engine::PreferenceStore::Current(); }

GameData::SessionLog& SessionLogHook() {
    static GameData::SessionLog sLog;
    return sLog;
}

// The store answers the default both for a missing key and for one holding another type. A value
// equal to the default is therefore read a second time with a different default: if that one comes
// back, the key holds something else, which is a data error worth a line.
int ReadInt(const char* key, int defaultValue) {
    engine::PreferenceStore& store = Store();
    const int value = store.GetInt(key, defaultValue);
    if (value != defaultValue || !store.HasKey(key)) return value;
    const int probe = defaultValue ^ 1;
    if (store.GetInt(key, probe) == probe) {
        engine::Log::Error(std::string("[GameData]>>") + key + ">>not an int, reading the default " +
                           std::to_string(defaultValue));
    }
    return defaultValue;
}

std::string ReadString(const char* key, std::string_view defaultValue) {
    engine::PreferenceStore& store = Store();
    std::string value = store.GetString(key, defaultValue);
    if (value != defaultValue || !store.HasKey(key)) return value;
    const std::string probe = std::string(defaultValue) + "?";
    if (store.GetString(key, probe) == probe) {
        engine::Log::Error(std::string("[GameData]>>") + key + ">>not a string, reading the default");
    }
    return std::string(defaultValue);
}

// Counters and balances saturate at the int limits instead of wrapping: a balance restored from a
// cloud record may already sit at the top.
int AddSaturated(int value, int amount) {
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

bool ReadFlag(const char* key, int defaultValue) { return ReadInt(key, defaultValue) == 1; }
void WriteFlag(const char* key, bool on) { Store().SetInt(key, on ? 1 : 0); }

std::string NumberText(double value) {
    std::string text;
    engine::json::AppendShortestDouble(value, text);
    return text;
}

// The "score" member of the saved game in progress, 0 when there is no saved game. `compact`, when
// given, receives the document written back out compactly (empty when none). A saved game that does not
// parse counts as none: the cloud must never receive a document the game itself could not read back.
double SavedGameScore(const char* operation, std::string* compact) {
    if (compact) compact->clear();
    const std::string document = GameData::GetGameData();
    if (document.empty()) return 0.0;
    const engine::json::ParseResult parsed = engine::json::Parse(document);
    if (!parsed.ok) {
        engine::Log::Error(std::string("[GameData]>>") + operation + ">>the saved game does not parse: " +
                           parsed.error.Describe());
        return 0.0;
    }
    if (compact) *compact = parsed.value.Dump();
    const Value* score = parsed.value.Find("score");
    return score ? score->AsDouble(0.0) : 0.0;
}

// The members of a cloud record and the JSON type each must have. Ints must also fit 32 bits.
enum class MemberKind { Number, Int, String };
struct MemberRule {
    const char* name;
    MemberKind kind;
};
constexpr MemberRule kRecordMembers[] = {
    {"CurrentScore", MemberKind::Number},   {"HigestScore", MemberKind::Number},
    {"CurrentGameCount", MemberKind::Int},  {"CurrentSaveGame", MemberKind::String},
    {"CoinQuantity", MemberKind::Int},      {"BoomQuantity", MemberKind::Int},
    {"RainbowQuantity", MemberKind::Int},   {"TournamentVersion", MemberKind::Int},
    {"TournamentScore", MemberKind::Int},   {"CountryCode", MemberKind::String},
    {"DisplayName", MemberKind::String},
};

bool Fits(const Value& value, MemberKind kind) {
    switch (kind) {
        case MemberKind::Number: return value.IsNumber();
        // AsInt answers its fallback when the number does not fit an int: two fallbacks tell.
        case MemberKind::Int: return value.IsNumber() && value.AsInt(0) == value.AsInt(1);
        case MemberKind::String: return value.IsString();
    }
    return false;
}

// The deserializer silently keeps defaults for these; the line says which member was at fault.
void LogRecordFaults(const Value& record) {
    for (const MemberRule& rule : kRecordMembers) {
        const Value* member = record.Find(rule.name);
        if (member == nullptr) {
            engine::Log::Warning(std::string("[GameData]>>ApplyCloudSave>>missing ") + rule.name);
        } else if (!Fits(*member, rule.kind)) {
            engine::Log::Error(std::string("[GameData]>>ApplyCloudSave>>wrong type for ") + rule.name + ": " +
                               member->Dump());
        }
    }
}

std::string StringMember(const Value& record, const char* name) {
    const Value* member = record.Find(name);
    return member ? member->AsString() : std::string();
}

// Text of a meta member for the comparison's log line; "null" when it is missing.
std::string MemberText(const Value& meta, const char* name) {
    const Value* member = meta.Find(name);
    return member ? member->Dump() : std::string("null");
}

}  // namespace

int GameData::GetGem() { return ReadInt(KEY_GEM, 0); }
void GameData::SetGem(int amount) { Store().SetInt(KEY_GEM, amount); }
void GameData::IncreaseGem(int amount) { SetGem(AddSaturated(GetGem(), amount)); }

int GameData::GetBoosterBoom() { return ReadInt(KEY_BOOSTER_BOOM, 1); }
void GameData::SetBoosterBoom(int amount) { Store().SetInt(KEY_BOOSTER_BOOM, amount); }
void GameData::IncreaseBoosterBoom(int amount) { SetBoosterBoom(AddSaturated(GetBoosterBoom(), amount)); }
int GameData::GetBoosterRainbow() { return ReadInt(KEY_BOOSTER_RAINBOW, 1); }
void GameData::SetBoosterRainbow(int amount) { Store().SetInt(KEY_BOOSTER_RAINBOW, amount); }
void GameData::IncreaseBoosterRainbow(int amount) { SetBoosterRainbow(AddSaturated(GetBoosterRainbow(), amount)); }

bool GameData::GetIsMusic() { return ReadFlag(KEY_MUSIC, 1); }
void GameData::SetIsMusic(bool on) { WriteFlag(KEY_MUSIC, on); }
bool GameData::GetIsSound() { return ReadFlag(KEY_SOUND, 1); }
void GameData::SetIsSound(bool on) { WriteFlag(KEY_SOUND, on); }
bool GameData::GetIsVibrate() { return ReadFlag(KEY_VIBRATE, 1); }
void GameData::SetIsViBrate(bool on) { WriteFlag(KEY_VIBRATE, on); }

std::string GameData::GetGameData() { return ReadString(KEY_GAME_DATA, ""); }
void GameData::SaveGame(std::string_view document) { Store().SetString(KEY_GAME_DATA, document); }
bool GameData::HasSaveGame() { return !GetGameData().empty(); }
void GameData::ClearSaveGame() { Store().DeleteKey(KEY_GAME_DATA); }

double GameData::GetHighestScore() {
    const std::string text = ReadString(KEY_HIGHEST_SCORE, "0");
    // Decimal text in either exponent style ("1e+21", "1E+21") reads back, as older versions wrote it.
    const engine::json::ParseResult parsed = engine::json::Parse(text);
    if (!parsed.ok || !parsed.value.IsNumber()) {
        engine::Log::Error("[GameData]>>GetHighestScore>>not a number: \"" + text + "\", reading 0");
        return 0.0;
    }
    return parsed.value.AsDouble();
}

void GameData::SetHighestScore(double score) {
    if (!std::isfinite(score)) {
        engine::Log::Error("[GameData]>>SetHighestScore>>refused a score that is not finite");
        return;
    }
    if (score > GetHighestScore()) Store().SetString(KEY_HIGHEST_SCORE, NumberText(score));
}

int GameData::GetStartGameCount() { return ReadInt(KEY_GAMES_COUNT, 0); }
void GameData::OnStartNewGame() { SetGameCount(AddSaturated(GetStartGameCount(), 1)); }
void GameData::SetGameCount(int count) { Store().SetInt(KEY_GAMES_COUNT, count); }

int GameData::GetSessions() { return ReadInt(KEY_SESSION, 0); }
void GameData::IncreaseSession() {
    const int count = AddSaturated(GetSessions(), 1);
    Store().SetInt(KEY_SESSION, count);
    if (SessionLogHook()) SessionLogHook()(count);
}
void GameData::SetSessionLog(SessionLog log) { SessionLogHook() = std::move(log); }

std::string GameData::DisplayName() { return ReadString(KEY_DISPLAY_NAME, ""); }
void GameData::SetDisplayName(std::string_view name) { Store().SetString(KEY_DISPLAY_NAME, name); }
std::string GameData::DisplayNameSafe() {
    std::string name = DisplayName();
    if (name.empty()) {
        name = GetRandomName();
        SetDisplayName(name);
    }
    return name;
}

std::string GameData::CountryCode() { return ReadString(KEY_COUNTRY_CODE, ""); }
void GameData::SetCountryCode(std::string_view code) {
    if (!code.empty()) Store().SetString(KEY_COUNTRY_CODE, code);
}

std::string GameData::ProviderNameGoogle() { return ReadString(KEY_PROVIDER_GOOGLE, ""); }
void GameData::SetProviderNameGoogle(std::string_view name) { Store().SetString(KEY_PROVIDER_GOOGLE, name); }
std::string GameData::ProviderNameApple() { return ReadString(KEY_PROVIDER_APPLE, ""); }
void GameData::SetProviderNameApple(std::string_view name) { Store().SetString(KEY_PROVIDER_APPLE, name); }

void GameData::OnShowInputNamePanel() { WriteFlag(KEY_SHOWED_INPUT_NAME_PANEL, true); }
bool GameData::CanShowInputNamePanel() { return ReadInt(KEY_SHOWED_INPUT_NAME_PANEL, 0) == 0; }

int GameData::TournamentVersion() { return ReadInt(KEY_TOURNAMENT_VERSION, -1); }
void GameData::SetTournamentVersion(int version) { Store().SetInt(KEY_TOURNAMENT_VERSION, version); }
int GameData::TournamentScore() { return ReadInt(KEY_TOURNAMENT_SCORE, 0); }
void GameData::SetTournamentScore(int score) { Store().SetInt(KEY_TOURNAMENT_SCORE, score); }

int GameData::HighestNumberIndex() { return ReadInt(KEY_HIGHEST_INDEX, 0); }
void GameData::OnHighestIndexChange(int index) {
    if (index > HighestNumberIndex()) Store().SetInt(KEY_HIGHEST_INDEX, index);
}

bool GameData::IsLoginedLB() { return ReadFlag(KEY_LOGIN_LB, 0); }
void GameData::LoginLB() { WriteFlag(KEY_LOGIN_LB, true); }
void GameData::NotLoginLB() { WriteFlag(KEY_LOGIN_LB, false); }

bool GameData::UsedToSignInFacebook() { return ReadFlag(KEY_USED_FACEBOOK, 0); }
void GameData::OnSignInFacebook() { WriteFlag(KEY_USED_FACEBOOK, true); }
void GameData::OnSignOutFacebook() { WriteFlag(KEY_USED_FACEBOOK, false); }

std::string GameData::GetRandomName() {
    const int draw = engine::Random::Range(0, 100000);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", draw);
    return std::string("Player") + digits;
}

Value GameData::GetCloudSave() {
    std::string currentSave;
    const double currentScore = SavedGameScore("GetCloudSave", &currentSave);
    const PlayerData data(currentScore, GetHighestScore(), GetStartGameCount(), std::move(currentSave), GetGem(),
                          GetBoosterBoom(), GetBoosterRainbow(), TournamentVersion(), TournamentScore());
    // Through text, so the record's numbers have the types a reader of the uploaded text sees (a whole
    // double reads back as an integer).
    Value record = engine::json::Parse(engine::json::ToJsonText(data)).value;
    record.Set("CountryCode", CountryCode());
    record.Set("DisplayName", DisplayName());
    return record;
}

Value GameData::GetCloudMeta() {
    const Value record = GetCloudSave();
    Value meta = Value::MakeObject();
    meta.Set("CurrentGameCount", *record.Find("CurrentGameCount"));
    meta.Set("CurrentScore", *record.Find("CurrentScore"));
    return meta;
}

int GameData::CompareCloudSave(const Value& meta) {
    const int localCount = GetStartGameCount();
    const double localScore = SavedGameScore("CompareCloudSave", nullptr);
    engine::Log::Warning("local: " + std::to_string(localCount) + "\nlocal: " + NumberText(localScore) +
                         "\nserver: " + MemberText(meta, "CurrentGameCount") + "\nserver: " +
                         MemberText(meta, "CurrentScore"));

    // A missing or non-numeric count reads as 0 here, so it loses against any game started locally...
    const Value* count = meta.Find("CurrentGameCount");
    double cloudCount = 0.0;
    if (count && count->IsInt()) cloudCount = static_cast<double>(count->AsInt64());
    if (count && count->IsReal()) cloudCount = std::trunc(count->AsDouble());
    if (cloudCount < localCount) return -1;
    // ...and below, against a fresh profile: only a number equal to the local count is a tie.
    const bool tie = count && count->IsNumber() &&
                     (count->IsInt() ? count->AsInt64() == localCount : count->AsDouble() == localCount);
    if (!tie) return 1;

    const Value* score = meta.Find("CurrentScore");
    const double cloudScore = score ? score->AsDouble(0.0) : 0.0;
    if (localScore > cloudScore) return -1;
    if (localScore < cloudScore) return 1;
    return 0;
}

void GameData::ApplyCloudSave(const Value& record) {
    if (!record.IsObject()) {
        engine::Log::Error("[GameData]>>ApplyCloudSave>>the record is not a JSON object: " + record.Dump());
        return;
    }
    LogRecordFaults(record);

    SaveGame("");
    SetCountryCode(StringMember(record, "CountryCode"));
    const std::string displayName = StringMember(record, "DisplayName");
    if (!displayName.empty()) SetDisplayName(displayName);

    PlayerData data;
    engine::json::FromJson(record, data);
    // A saved game without a score is not one the game can resume.
    const engine::json::ParseResult saved = engine::json::Parse(data.CurrentSaveGame);
    if (!saved.ok || !saved.value.Contains("score")) data.CurrentSaveGame.clear();

    SetTournamentVersion(data.TournamentVersion);
    SetTournamentScore(data.TournamentScore);
    SaveGame(data.CurrentSaveGame);
    SetHighestScore(data.HigestScore);
    SetGameCount(data.CurrentGameCount);
    SetGem(data.CoinQuantity);
    SetBoosterBoom(std::max(data.BoomQuantity, 0));
    SetBoosterRainbow(std::max(data.RainbowQuantity, 0));
}

}  // namespace game
