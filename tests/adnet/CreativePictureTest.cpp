// The creatives' pictures over HTTP: a real PNG of the creative's size and colours, fetched by the
// address the ad's description gives.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/adnet/TestAdnet.h"

namespace adnet::testing {
namespace {

using engine::json::Value;

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;  // each row: its filter byte, then RGBA

    std::array<int, 3> Rgb(int x, int y) const {
        const std::uint8_t* pixel = &rows[static_cast<std::size_t>(y) * (width * 4 + 1) + 1 + x * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }
};

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Reads the 8-bit RGBA PNG files the network writes (unfiltered rows); width 0 when it is not one.
Decoded Decode(const std::string& png) {
    Decoded image;
    if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return image;
    std::string packed;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const std::uint32_t crc = BigEndian(png, at + 8 + length);
        const std::string typed = type + data;
        if (crc != crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))) {
            return {};
        }
        if (type == "IHDR") {
            image.width = static_cast<int>(BigEndian(data, 0));
            image.height = static_cast<int>(BigEndian(data, 4));
        }
        if (type == "IDAT") packed += data;
        at += 12 + length;
    }
    image.rows.resize(static_cast<std::size_t>(image.height) * (image.width * 4 + 1));
    uLongf size = static_cast<uLongf>(image.rows.size());
    if (uncompress(image.rows.data(), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != image.rows.size()) {
        return {};
    }
    return image;
}

std::array<int, 3> Hex(const std::string& colour) {
    return {std::stoi(colour.substr(1, 2), nullptr, 16), std::stoi(colour.substr(3, 2), nullptr, 16),
            std::stoi(colour.substr(5, 2), nullptr, 16)};
}

TEST(CreativePictureTest, EachFilledAdHasAPictureOfItsSizeAndColours) {
    TestAdnet network(R"([{"app_key": "key-picture"}])");
    network.Start();
    for (const char* unit : {"banner", "interstitial", "rewarded_video"}) {
        SCOPED_TRACE(unit);
        const Reply ad = network.RequestAd("key-picture", unit);
        const Value& creative = *ad.json.Find("creative");
        const std::string image = creative.Find("image")->AsString();
        EXPECT_EQ(image, "/v1/creatives/" + ad.json.Find("ad_id")->AsString() + ".png");

        const RawReply picture = network.Get(image);
        ASSERT_EQ(picture.status, 200);
        EXPECT_EQ(picture.contentType, "image/png");
        const Decoded decoded = Decode(picture.body);
        ASSERT_GT(decoded.width, 0) << "not a PNG the network writes";
        // Twice the size in density-independent pixels.
        EXPECT_EQ(decoded.width, 2 * creative.Find("width")->AsInt());
        EXPECT_EQ(decoded.height, 2 * creative.Find("height")->AsInt());
        // The frame in the accent colour, the ground inside it in the background colour.
        EXPECT_EQ(decoded.Rgb(0, 0), Hex(creative.Find("accent")->AsString()));
        EXPECT_EQ(decoded.Rgb(8, 8), Hex(creative.Find("background")->AsString()));
        // The middle cube's face, in the accent colour too, is near the middle of the row (its number, in
        // the background colour, sits at the very middle).
        bool cubeFace = false;
        const int middle = unit == std::string("banner") ? decoded.height / 2 : decoded.height * 2 / 5;
        for (int y = middle - 40; y <= middle + 40; ++y) {
            cubeFace |= decoded.Rgb(decoded.width / 2, y) == Hex(creative.Find("accent")->AsString());
        }
        EXPECT_TRUE(cubeFace);
    }
    const RawReply missing = network.Get("/v1/creatives/AAAAAAAAAAAAAAAAAAAA.png");
    EXPECT_EQ(missing.status, 404);
    EXPECT_NE(missing.body.find("NOT_FOUND"), std::string::npos);
}

TEST(CreativePictureTest, APictureDrawnToFailAnswersUnavailable) {
    TestAdnet network(R"([{"app_key": "key-broken-picture", "picture_failure_rate": 1}])");
    network.Start();
    const Reply ad = network.RequestAd("key-broken-picture", "interstitial");
    ASSERT_TRUE(ad.json.Find("fill")->AsBool());
    // The answer itself looks whole: the app only learns when it loads the picture.
    EXPECT_FALSE(ad.json.Find("show")->Find("fails")->AsBool());
    const RawReply picture = network.Get(ad.json.Find("creative")->Find("image")->AsString());
    EXPECT_EQ(picture.status, 503);
    EXPECT_NE(picture.body.find("UNAVAILABLE"), std::string::npos);
}

}  // namespace
}  // namespace adnet::testing
