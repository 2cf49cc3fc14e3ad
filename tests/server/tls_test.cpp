// --tls-cert and --tls-key: the same endpoints over HTTPS with a certificate made for the test.
#include <cstdio>
#include <filesystem>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "server/backend_server.h"
#include "server/server_log.h"

namespace Brisvale::Server {
namespace {

// A self-signed certificate for 127.0.0.1, valid for a day, written as PEM files into `folder`.
bool WriteCertificate(const std::filesystem::path& folder) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* certificate = X509_new();
    bool written = false;
    if (key && certificate) {
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
        // Both times are offsets in seconds from now.
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, key);
        // This name still belongs to the certificate: entries added to it change the certificate
        // directly, and it must not be freed here.
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The issuer equals the subject, which makes the certificate self-signed. The name is
        // copied, so its entry has to be added first.
        X509_set_issuer_name(certificate, name);
        // Signing comes last because the signature covers all the fields set above. It returns the
        // signature's size, or 0 on failure.
        if (X509_sign(certificate, key, EVP_sha256()) > 0) {
            FILE* keyFile = std::fopen((folder / "key.pem").c_str(), "w");
            FILE* certFile = std::fopen((folder / "cert.pem").c_str(), "w");
            written = keyFile && certFile &&
                      PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) &&
                      PEM_write_X509(certFile, certificate);
            // Closing also flushes the PEM text, which the server reads right after this function
            // returns.
            if (keyFile) std::fclose(keyFile);
            if (certFile) std::fclose(certFile);
        }
    }
    // Both calls accept null, so a failed allocation above needs no separate path. The certificate
    // holds its own reference to the key.
    X509_free(certificate);
    EVP_PKEY_free(key);
    return written;
}

TEST(TlsServing, AnswersOverHttpsAndRefusesPlainHttp) {
    char pattern[] = "/tmp/brisvale-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_TRUE(WriteCertificate(folder));
    ServerLog::SetQuiet(true);
    ServeOptions options;
    // Port 0 lets the system choose; Bind returns the port it got.
    options.port = 0;
    options.threads = 2;
    options.accessLog = "off";
    options.databaseUrl = "sqlite:" + (folder / "backend.db").string();
    options.tlsCert = (folder / "cert.pem").string();
    options.tlsKey = (folder / "key.pem").string();
    {
        // The inner block destroys the server before the folder with its database and certificate
        // is removed.
        BackendServer server(options);
        // Bind comes before the thread so that the port is known when the clients are made.
        const int port = server.Bind();
        ASSERT_GT(port, 0);
        std::thread serving([&server] { server.Run(); });

        httplib::SSLClient client("127.0.0.1", port);
        // A self-signed certificate would not pass verification, and this test is about the
        // serving only.
        client.enable_server_certificate_verification(false);
        client.set_read_timeout(10);
        auto created =
            client.Post("/games/PZ/PZ_UserCreate_I.asp", httplib::Params{{"id", "20261224120000123123123"}});
        ASSERT_TRUE(created);
        EXPECT_EQ(created->status, 200);
        EXPECT_EQ(created->body, R"({"UserInfo":[{"result":"ok"}]})");

        httplib::Client plain("127.0.0.1", port);
        plain.set_read_timeout(5);
        auto refused = plain.Get("/healthz");
        // A dropped connection and an error status both count as refusal; only a 200 over plain
        // HTTP fails.
        EXPECT_TRUE(!refused || refused->status != 200);

        // Stop makes Run return. The thread uses the server by reference, so it must be joined
        // before the block ends.
        server.Stop();
        serving.join();
    }
    ServerLog::SetQuiet(false);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(TlsServing, AMissingCertificateStopsTheStart) {
    char pattern[] = "/tmp/brisvale-tls-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder = pattern;
    ServeOptions options;
    // The database URL is usable, so the missing certificate files are the only reason left for
    // the start to fail.
    options.databaseUrl = "sqlite:" + (folder / "backend.db").string();
    options.accessLog = "off";
    options.tlsCert = (folder / "missing-cert.pem").string();
    options.tlsKey = (folder / "missing-key.pem").string();
    try {
        BackendServer server(options);
        ADD_FAILURE() << "the server started without its certificate";
    } catch (const StorageError& error) {
        ADD_FAILURE() << "failed for another reason: " << error.what();
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("TLS"), std::string::npos) << error.what();
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace Brisvale::Server
