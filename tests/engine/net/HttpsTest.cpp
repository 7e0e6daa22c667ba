// TLS: certificates are verified by default, and a certificate is trusted only for the name it
// carries. The server's certificates are made here with OpenSSL (P-256 key, self-signed).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/TestServer.h"

namespace {
using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;

// Both strings go to the TestServer constructor. The certificate text also serves as the client's
// extra CA when a test wants it trusted.
struct TestCertificate {
    std::string certificatePem;
    std::string privateKeyPem;
};

// Takes ownership of `bio`. The data pointer refers to the BIO's own buffer, so the text is copied
// before the BIO is freed.
std::string ReadBio(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

// A self-signed certificate for `subjectAltName` (e.g. "IP:127.0.0.1"), valid from an hour ago for a day.
TestCertificate MakeSelfSigned(const char* subjectAltName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows the
    // extensions added below.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("tarvelo test"), -1,
                               -1, 0);
    // Issuer and subject are the same name, and the key that signs is the certificate's own, which
    // makes it self-signed.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // The alternative name is what the client compares with the host it connects to. CA:TRUE lets
    // the certificate act as its own trust anchor once it is listed as an extra CA.
    for (const auto& [id, value] : {std::pair<int, const char*>{NID_subject_alt_name, subjectAltName},
                                    std::pair<int, const char*>{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
        // X509_add_ext stores a copy, at the end because of the -1, so the extension is still ours
        // to free.
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers every field and extension set above.
    X509_sign(certificate, key, EVP_sha256());

    BIO* certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, certificate);
    BIO* keyBio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted and can be read back without a
    // passphrase.
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return {ReadBio(certBio), ReadBio(keyBio)};
}

// May return an unfinished request if the 5 s run out, so callers check IsDone before they look at
// the result.
HttpRequest FetchHello(engine::Engine& engine, HttpClient& client, const nettest::TestServer& server) {
    HttpRequest request = client.GetText(server.Url("/hello"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request;
}

TEST(Https, SelfSignedServerFailsVerificationByDefault) {
    const TestCertificate certificate = MakeSelfSigned("IP:127.0.0.1");
    nettest::TestServer server(certificate.certificatePem, certificate.privateKeyPem);
    engine::Engine engine;
    HttpClient client(engine.Dispatcher());
    HttpRequest request = FetchHello(engine, client, server);
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), HttpError::Tls);
    // The handshake fails before any HTTP response exists, so there is no status to report.
    EXPECT_EQ(request.Status(), 0);
    // Looks for OpenSSL's wording about a self-signed certificate, so that a TLS failure with some
    // other cause does not pass.
    EXPECT_NE(request.ErrorText().find("self"), std::string::npos) << request.ErrorText();
}

TEST(Https, TrustedCertificateWorksOnlyForItsOwnName) {
    const TestCertificate right = MakeSelfSigned("IP:127.0.0.1");
    const TestCertificate wrongName = MakeSelfSigned("DNS:other.example");
    for (const TestCertificate* certificate : {&right, &wrongName}) {
        const bool isRight = certificate == &right;
        SCOPED_TRACE(isRight ? "certificate for 127.0.0.1" : "certificate for other.example");
        nettest::TestServer server(certificate->certificatePem, certificate->privateKeyPem);
        engine::Engine engine;
        engine::HttpClientSettings settings;
        settings.extraCaCertificatesPem = certificate->certificatePem;
        HttpClient client(engine.Dispatcher(), settings);
        HttpRequest request = FetchHello(engine, client, server);
        ASSERT_TRUE(request.IsDone());
        if (isRight) {
            EXPECT_TRUE(request.Succeeded()) << request.ErrorText();
            EXPECT_EQ(request.Body(), "hello, tarvelo");
        } else {
            EXPECT_EQ(request.Error(), HttpError::Tls) << request.ErrorText();
        }
    }
}

}  // namespace
