#include "server/auth/EcdsaSignature.h"

#include <gtest/gtest.h>

#include <string>

namespace server::auth {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

// r then s, each 32 bytes: `r` and `s` fill the first bytes of their half, the rest are 0x11.
std::string Jose(const std::string& r, const std::string& s) {
    return r + std::string(32 - r.size(), '\x11') + s + std::string(32 - s.size(), '\x11');
}

// DER INTEGERs are minimal and signed: a high first bit takes a 0x00 in front, leading zeros go.
TEST(EcdsaSignatureTest, JoseAndDerSpellTheSameSignature) {
    struct Case {
        const char* what;
        std::string jose;
        std::string derHead;  // SEQUENCE and r's INTEGER header
    };
    const Case cases[] = {
        {"plain", Jose(Bytes({0x7f}), Bytes({0x01})), Bytes({0x30, 0x44, 0x02, 0x20, 0x7f})},
        {"r's high bit set", Jose(Bytes({0x80}), Bytes({0x01})), Bytes({0x30, 0x45, 0x02, 0x21, 0x00, 0x80})},
        {"r's leading zero", Jose(Bytes({0x00, 0x05}), Bytes({0x01})), Bytes({0x30, 0x43, 0x02, 0x1f, 0x05})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string der = JoseToDer(c.jose);
        ASSERT_FALSE(der.empty());
        EXPECT_EQ(der.substr(0, c.derHead.size()), c.derHead);
        EXPECT_EQ(DerToJose(der), c.jose);
    }
}

TEST(EcdsaSignatureTest, WrongLengthsAndNonSignaturesGiveNothing) {
    EXPECT_EQ(JoseToDer(std::string(63, '\x01')), "");
    EXPECT_EQ(JoseToDer(std::string(65, '\x01')), "");
    EXPECT_EQ(JoseToDer(""), "");
    EXPECT_EQ(DerToJose(""), "");
    EXPECT_EQ(DerToJose("not a signature"), "");
    // A SEQUENCE of two INTEGERs whose r is 33 bytes of value: no P-256 signature.
    const std::string wide =
        Bytes({0x30, 0x26, 0x02, 0x21, 0x01}) + std::string(32, '\x11') + Bytes({0x02, 0x01, 0x01});
    EXPECT_EQ(DerToJose(wide), "");
}

}  // namespace
}  // namespace server::auth
