// The game's requests over HTTPS: a service whose certificate nobody vouches for is never
// talked to; the one certificate the platform shell trusts (the embedded service's) is.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "OnlineTestSupport.h"
#include "engine/scene/Scene.h"

namespace {

// A self-signed certificate for 127.0.0.1, written as PEM files into `dir`.
bool writeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    // Both objects sit in unique_ptrs with OpenSSL's own free functions, so every early return
    // below releases them.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) return false;
    // The version field counts from zero: 2 means X.509 version 3, the first that may carry the
    // extensions added below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from a minute ago until an hour from now; the earlier start means the certificate is
    // already in force when it is first presented.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    // The name belongs to the certificate and must not be freed here. Setting the same name as
    // issuer is what makes the certificate self-issued.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (!extension) return false;
        // X509_add_ext stores a copy (-1 appends it), so the extension made above still has to be
        // freed.
        X509_add_ext(cert.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers the names, dates and extensions; a later
    // change would invalidate it.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) return false;
    FILE* certFile = std::fopen(certPath.c_str(), "w");
    FILE* keyFile = std::fopen(keyPath.c_str(), "w");
    // The key is written without a cipher, so the server can load it with no passphrase. If either
    // file failed to open, nothing is written, and whichever did open is still closed.
    const bool written = certFile && keyFile && PEM_write_X509(certFile, cert.get()) &&
                         PEM_write_PrivateKey(keyFile, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    if (certFile) std::fclose(certFile);
    if (keyFile) std::fclose(keyFile);
    return written;
}

class ProbeLayer : public GameBaseLayer {
public:
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response) override {
        lastCode = response->getResponseCode();
        GameBaseLayer::onHttpRequestCompleted(client, response);
        // Counted after the base handler returns, so a test that waits on `answers` finds the code
        // stored and the routing to the success handler finished.
        ++answers;
    }
    void onSuccessGetDailyBonus(const std::string&) override { ++successes; }
    int answers = 0, successes = 0;
    long lastCode = 0;
};

class SecureService : public game::testing::OnlineTest {
protected:
    void TearDown() override {
        // The client is reached through one shared instance, so the certificate set by a test is
        // replaced here before the base class tears down.
        engine::HttpClient::getInstance()->setExtraTrustedCertificate("");
        OnlineTest::TearDown();
    }
};

TEST_F(SecureService, AnUnknownCertificateIsRefusedAndTheTrustedOneAccepted) {
    const std::filesystem::path dir = storeDir;
    const std::string certPath = (dir / "service.crt").string(), keyPath = (dir / "service.key").string();
    ASSERT_TRUE(writeSelfSignedCertificate(certPath, keyPath));
    httplib::SSLServer secure(certPath.c_str(), keyPath.c_str());
    ASSERT_TRUE(secure.is_valid());
    int served = 0;
    secure.Get("/checkDailyBonus", [&served](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.set_content(R"({"status":0,"data":{"reward":0}})", "application/json");
    });
    // The system picks the port at bind time, so it is known before the thread starts and can go
    // into the base URL.
    const int port = secure.bind_to_any_port("127.0.0.1");
    std::thread thread([&secure] { secure.listen_after_bind(); });
    GameUtils::setApiBaseUrl("https://127.0.0.1:" + std::to_string(port));

    auto* layer = engine::createAutoreleased<ProbeLayer>();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    director().runWithScene(scene);
    runFrames(1);
    // The pointer names the base method, but the call is virtual and so lands in ProbeLayer's
    // override, which does the counting.
    const auto callback = static_cast<HttpResponseCallback>(&GameBaseLayer::onHttpRequestCompleted);

    layer->requestCheckDailyBonus(layer, callback);
    EXPECT_TRUE(runFramesUntil([&] { return layer->answers == 1; }));
    // A failed handshake yields no HTTP status: the handler is still called once, with -1, and no
    // success follows.
    EXPECT_EQ(layer->lastCode, -1);
    EXPECT_EQ(layer->successes, 0);

    ASSERT_TRUE(engine::HttpClient::getInstance()->setExtraTrustedCertificate(certPath));
    layer->requestCheckDailyBonus(layer, callback);
    EXPECT_TRUE(runFramesUntil([&] { return layer->answers == 2; }));
    EXPECT_EQ(layer->lastCode, 200);
    EXPECT_EQ(layer->successes, 1);
    // Two requests were made but the server handled one, so the refused attempt ended before any
    // request reached it.
    EXPECT_EQ(served, 1);

    engine::HttpClient::destroyInstance();  // closes the kept-alive connection the server waits on
    // listen_after_bind returns only once the server is stopped, so joining first would wait
    // forever.
    secure.stop();
    thread.join();
}

}  // namespace
