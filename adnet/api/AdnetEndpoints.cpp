/*
 * Turns request bodies into calls on the AdNetwork and its results into replies, without touching
 * the HTTP library. The two JSON calls work alike: ReadObject parses the body, ReadText takes the
 * required members one at a time, names become enum values, and only then is the network asked.
 * The first fault found ends the call with an error reply. The picture call takes just an ad id,
 * looks up the filled ad and paints its picture anew.
 */
#include "adnet/api/AdnetEndpoints.h"

#include <algorithm>
#include <optional>
#include <string>

#include "adnet/network/AdNetwork.h"
#include "adnet/network/CreativePicture.h"
#include "adnet/network/PngEncoder.h"
#include "engine/json/Parse.h"
#include "engine/json/Value.h"

namespace adnet {
namespace {

using server::Status;
using server::StatusCode;

// The refusal text in RecordEvent spells out the 64, so change both together.
constexpr std::size_t kMostPlacementChars = 64;

Status Invalid(std::string message) { return {StatusCode::InvalidArgument, std::move(message)}; }

// The body as a JSON object, or the reason it is not one.
server::Result<engine::json::Value> ReadObject(std::string_view body) {
    engine::json::ParseResult parsed = engine::json::Parse(body, 8);
    if (!parsed) return Invalid("the body is not JSON: " + parsed.error.Describe());
    if (!parsed.value.IsObject()) return Invalid("the body must be a JSON object");
    return std::move(parsed.value);
}

// A required string member.
server::Result<std::string> ReadText(const engine::json::Value& body, const char* field) {
    // A missing member and one of the wrong type get different messages. AsStringView is reached
    // only once IsString has held.
    const engine::json::Value* value = body.Find(field);
    if (!value) return Invalid(std::string(field) + " is missing");
    if (!value->IsString() || value->AsStringView().empty()) {
        return Invalid(std::string(field) + " must be a non-empty string");
    }
    return value->AsString();
}

// Plain ASCII ranges instead of isalnum keep the answer independent of the locale and refuse the
// bytes of multi-byte UTF-8 characters.
bool IsPlacementChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

}  // namespace

AdnetReply AdnetEndpoints::RequestAd(std::string_view text) const {
    server::Result<engine::json::Value> body = ReadObject(text);
    if (!body) return AdnetReply::Error(body.GetStatus());
    server::Result<std::string> appKey = ReadText(body.Value(), "app_key");
    if (!appKey) return AdnetReply::Error(appKey.GetStatus());
    server::Result<std::string> unitName = ReadText(body.Value(), "ad_unit");
    if (!unitName) return AdnetReply::Error(unitName.GetStatus());
    const std::optional<AdUnit> unit = AdUnitFromName(unitName.Value());
    if (!unit) return AdnetReply::Error(Invalid("ad_unit must be \"banner\", \"interstitial\" or \"rewarded_video\""));

    server::Result<AdAnswer> answer = mNetwork.Request(appKey.Value(), *unit);
    if (!answer) return AdnetReply::Error(answer.GetStatus());
    const AdAnswer& ad = answer.Value();
    // This outcome skips the JSON builder, which could not produce a broken body, but keeps the
    // latency and the JSON content type.
    if (ad.outcome == AdOutcome::Garbled) {
        // A 200 whose body breaks off mid-object, as a dropped connection or a broken proxy leaves it.
        AdnetReply garbled{200, "{\"fill\": tr", ad.latencyMs};
        return garbled;
    }
    engine::json::Value reply = engine::json::Value::MakeObject();
    // An unfilled request is still a 200: fill is false and a reason takes the place of ad_id,
    // creative and show. The SDK therefore has to read fill before the other members.
    reply.Set("fill", ad.outcome == AdOutcome::Filled);
    if (ad.outcome == AdOutcome::Filled) {
        reply.Set("ad_id", ad.adId);
        reply.Set("creative", ad.creative);
        engine::json::Value show = engine::json::Value::MakeObject();
        show.Set("fails", ad.showFails);
        // Only rewarded video has a reward whose order can matter, so the other units get no
        // reward_order.
        if (*unit == AdUnit::RewardedVideo) show.Set("reward_order", RewardOrderName(ad.rewardOrder));
        reply.Set("show", std::move(show));
    } else {
        reply.Set("reason", AdOutcomeName(ad.outcome));
    }
    AdnetReply out = AdnetReply::Json(reply);
    // Json leaves the delay at 0, so the app's latency is put in here. Error replies above carry
    // none and go out at once.
    out.delayMs = ad.latencyMs;
    return out;
}

AdnetReply AdnetEndpoints::RecordEvent(std::string_view text) const {
    server::Result<engine::json::Value> body = ReadObject(text);
    if (!body) return AdnetReply::Error(body.GetStatus());
    server::Result<std::string> appKey = ReadText(body.Value(), "app_key");
    if (!appKey) return AdnetReply::Error(appKey.GetStatus());
    server::Result<std::string> adId = ReadText(body.Value(), "ad_id");
    if (!adId) return AdnetReply::Error(adId.GetStatus());
    server::Result<std::string> eventName = ReadText(body.Value(), "event");
    if (!eventName) return AdnetReply::Error(eventName.GetStatus());
    const std::optional<AdEvent> event = AdEventFromName(eventName.Value());
    if (!event) {
        return AdnetReply::Error(Invalid(
            "event must be \"impression\", \"click\", \"complete\", \"reward\", \"closed\" or \"show_failed\""));
    }
    // Empty means the app sent no placement. An explicit "" is refused below, so the two cannot be
    // confused further down.
    std::string placement;
    if (const engine::json::Value* value = body.Value().Find("placement")) {
        placement = value->AsString();
        // size() counts bytes, which equals characters here because IsPlacementChar lets only
        // ASCII through. 64 characters pass, 65 are refused.
        const bool fits = value->IsString() && !placement.empty() && placement.size() <= kMostPlacementChars &&
                          std::all_of(placement.begin(), placement.end(), IsPlacementChar);
        if (!fits) return AdnetReply::Error(Invalid("placement takes 1 to 64 letters, digits, '_', '-' or '.'"));
    }
    Status recorded = mNetwork.Record(appKey.Value(), adId.Value(), *event, placement);
    if (!recorded.IsOk()) return AdnetReply::Error(recorded);
    engine::json::Value reply = engine::json::Value::MakeObject();
    reply.Set("recorded", true);
    return AdnetReply::Json(reply);
}

AdnetReply AdnetEndpoints::CreativeImage(const std::string& adId) const {
    server::Result<AdRecord> ad = mNetwork.FilledAd(adId);
    if (!ad) return AdnetReply::Error(ad.GetStatus());
    const Picture picture = PaintCreative(ad.Value().unit, adId);
    AdnetReply reply;
    reply.body = EncodePng(picture.width, picture.height, picture.rgba);
    // An empty body is how a failed encoding shows. The error is a fresh JSON reply, so the image
    // content type is set only after this check.
    if (reply.body.empty()) return AdnetReply::Error({StatusCode::Internal, "the picture could not be made"});
    reply.contentType = "image/png";
    return reply;
}

}  // namespace adnet
