/*
 * Runs the real ad server inside the test process and talks to it over loopback HTTP as an app
 * would. The constructor writes a settings file into a new temporary directory, and Start loads
 * that file and brings the server up. The calls that send requests use the server's port, so Start
 * must come before them. FilledAd yields the ad id that Report takes, and the destructor stops the
 * server before deleting its files.
 */
#include "tests/adnet/TestAdnet.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "adnet/network/AdnetSettings.h"
#include "engine/json/Parse.h"

namespace adnet::testing {

using engine::json::Value;

// Gives an empty string when the body has no error or no status in it, so a test's comparison
// fails instead of following a null pointer.
std::string Reply::ErrorStatus() const {
    const Value* error = json.Find("error");
    const Value* code = error ? error->Find("status") : nullptr;
    return code ? code->AsString() : std::string();
}

std::string Reply::ErrorMessage() const {
    const Value* error = json.Find("error");
    const Value* message = error ? error->Find("message") : nullptr;
    return message ? message->AsString() : std::string();
}

TestAdnet::TestAdnet(const std::string& appsJson) {
    // mkdtemp needs the six X characters at the end and overwrites them in place, so the string
    // must be modifiable and holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvelo-adnet-test-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    mDirectory = pattern;
    mDatabasePath = mDirectory + "/adnet.db";
    mSettingsPath = mDirectory + "/adnet-settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Start reads it.
    std::ofstream(mSettingsPath) << R"({"seed": 7, "apps": )" << appsJson << "}";
}

TestAdnet::~TestAdnet() {
    Stop();
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(mDirectory, ignored);
}

void TestAdnet::Start() {
    server::Result<AdnetSettings> settings = AdnetSettings::LoadFile(mSettingsPath);
    ASSERT_TRUE(settings) << settings.GetStatus().Message();
    AdnetServerOptions options;
    options.databasePath = mDatabasePath;
    options.settings = std::move(settings).Value();
    options.threads = 4;
    mServer = std::make_unique<AdnetServer>(std::move(options));
    std::string error;
    ASSERT_TRUE(mServer->Start(&error)) << error;
}

void TestAdnet::Stop() {
    // The server is null when Start was never called or failed before creating it.
    if (mServer) mServer->Stop();
}

Reply TestAdnet::PostText(const std::string& path, const std::string& body) {
    // A new client for each call lets several test threads post at once.
    httplib::Client client("127.0.0.1", mServer->Port());
    client.set_read_timeout(10, 0);
    Reply reply;
    httplib::Result result = client.Post(path, body, "application/json");
    if (!result) return reply;
    reply.status = result->status;
    engine::json::ParseResult parsed = engine::json::Parse(result->body);
    // An unreadable body leaves json null while the status is kept.
    if (parsed) reply.json = std::move(parsed.value);
    return reply;
}

RawReply TestAdnet::Get(const std::string& path) {
    httplib::Client client("127.0.0.1", mServer->Port());
    RawReply reply;
    httplib::Result result = client.Get(path);
    if (!result) return reply;
    reply.status = result->status;
    reply.contentType = result->get_header_value("Content-Type");
    reply.body = result->body;
    return reply;
}

Reply TestAdnet::RequestAd(const std::string& appKey, const std::string& unit) {
    Value body = Value::MakeObject();
    body.Set("app_key", appKey);
    body.Set("ad_unit", unit);
    return Post("/v1/ads/request", body);
}

Reply TestAdnet::Report(const std::string& appKey, const std::string& adId, const std::string& event,
                        const std::string& placement) {
    Value body = Value::MakeObject();
    body.Set("app_key", appKey);
    body.Set("ad_id", adId);
    body.Set("event", event);
    // An empty placement is left out, so the server sees no placement at all and not an invalid
    // one.
    if (!placement.empty()) body.Set("placement", placement);
    return Post("/v1/ads/event", body);
}

std::string TestAdnet::FilledAd(const std::string& appKey, const std::string& unit) {
    const Reply reply = RequestAd(appKey, unit);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.json.Find("fill") && reply.json.Find("fill")->AsBool()) << reply.json.Dump();
    const Value* id = reply.json.Find("ad_id");
    return id ? id->AsString() : std::string();
}

}  // namespace adnet::testing
