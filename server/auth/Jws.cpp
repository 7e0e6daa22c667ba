/*
 * Splits a compact token at its two dots, decodes each segment and hands back the parts with the
 * exact text that was signed. Checks run from cheap to costly: size and shape are settled on views
 * into the token before anything is decoded, and the header's fields are read only once all three
 * segments have decoded. The first failed check ends the parse with its own reason.
 */
#include "server/auth/Jws.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/Base64.h"
#include "engine/json/Parse.h"

namespace server::auth {

namespace {
AuthError Invalid(std::string reason) { return AuthError{AuthErrorCategory::Invalid, std::move(reason)}; }

// One empty result stands for bad base64url, bad or too deeply nested JSON, and JSON that is not
// an object, so the caller gives a single reason for all three.
std::optional<engine::json::Value> DecodeObject(std::string_view segment) {
    const std::optional<std::string> text = engine::Base64::DecodeUrl(segment);
    if (!text) return std::nullopt;
    engine::json::ParseResult parsed = engine::json::Parse(*text, kMaxJsonDepth);
    if (!parsed || !parsed.value.IsObject()) return std::nullopt;
    return std::move(parsed.value);
}
}  // namespace

Result<Jws> ParseJws(std::string_view token) {
    if (token.empty()) return Invalid("the token is empty");
    if (token.size() > kMaxTokenBytes) {
        return Invalid("the token is larger than " + std::to_string(kMaxTokenBytes) + " bytes");
    }
    const std::size_t firstDot = token.find('.');
    // With no first dot the second is npos as well, so the next test catches zero, one and three
    // or more dots. For "a.b.c" the dots are at 1 and 3, and the payload is the one character from
    // 2.
    const std::size_t secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return Invalid("the token does not have three segments");
    }
    const std::string_view headerText = token.substr(0, firstDot);
    const std::string_view payloadText = token.substr(firstDot + 1, secondDot - firstDot - 1);
    const std::string_view signatureText = token.substr(secondDot + 1);
    // "a.b." passes the dot count, so a token with its signature left out is refused here.
    if (headerText.empty() || payloadText.empty() || signatureText.empty()) {
        return Invalid("the token has an empty segment");
    }

    std::optional<engine::json::Value> header = DecodeObject(headerText);
    if (!header) return Invalid("the token header is not a base64url JSON object");
    std::optional<engine::json::Value> claims = DecodeObject(payloadText);
    if (!claims) return Invalid("the token payload is not a base64url JSON object");
    std::optional<std::string> signature = engine::Base64::DecodeUrl(signatureText);
    if (!signature) return Invalid("the token signature is not base64url");

    const engine::json::Value* alg = header->Find("alg");
    if (alg == nullptr || !alg->IsString()) return Invalid("the token header has no \"alg\"");
    const engine::json::Value* kid = header->Find("kid");
    if (kid != nullptr && !kid->IsString()) return Invalid("the token header \"kid\" is not a string");
    if (header->Contains("crit")) return Invalid("the token header has a \"crit\" extension");

    Jws jws;
    // alg and kid point into header, so both strings must be copied out before header is moved.
    jws.alg = alg->AsString();
    jws.kid = kid != nullptr ? kid->AsString() : std::string();
    jws.header = std::move(*header);
    jws.claims = std::move(*claims);
    // Taken from the received text, because dumping the parsed JSON again could change spacing or
    // member order and the signature would no longer match.
    jws.signingInput = std::string(token.substr(0, secondDot));
    jws.signature = std::move(*signature);
    return jws;
}

}  // namespace server::auth
