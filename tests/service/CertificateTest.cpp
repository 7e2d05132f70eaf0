#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ServiceTestSupport.h"
#include "service/Certificate.h"

namespace service {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// `--cert real.pem --key typo.pem` silently made a new pair and replaced the operator's
// certificate; the other way round it replaced the real private key.
TEST(Certificate, OneFileAloneIsRefusedNamingTheMissingOneAndLeftAsItIs) {
    servicetest::TempDir dir;
    const std::string operators = "-----BEGIN the operator's own-----\n";
    const struct {
        std::string there, missing;
        bool certificateThere;
    } cases[] = {
        {dir.file("real.pem"), dir.file("typo.pem"), true},
        {dir.file("real-key.pem"), dir.file("typo-cert.pem"), false},
    };
    for (const auto& c : cases) {
        std::ofstream(c.there) << operators;
        if (!c.certificateThere) fs::create_symlink(c.there, dir.file("link-key.pem"));  // a link counts
        const std::string certificate = c.certificateThere ? c.there : c.missing;
        const std::string key = c.certificateThere ? c.missing : dir.file("link-key.pem");
        bool made = true;
        std::string error;
        EXPECT_FALSE(ensureSelfSignedCertificate(certificate, key, made, error));
        EXPECT_FALSE(made);
        EXPECT_NE(error.find(std::string(c.certificateThere ? "the key file '" : "the certificate file '") +
                             c.missing + "' is missing"),
                  std::string::npos)
            << error;
        EXPECT_EQ(readAll(c.there), operators);
        EXPECT_FALSE(fs::exists(c.missing));
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              3);  // nothing left
}

TEST(Certificate, BothMissingAreMadeTheKeyTheOwnersAlone) {
    servicetest::TempDir dir;
    bool made = false;
    std::string error;
    ASSERT_TRUE(ensureSelfSignedCertificate(dir.file("cert.pem"), dir.file("key.pem"), made, error)) << error;
    EXPECT_TRUE(made);
    struct stat key {};
    ASSERT_EQ(stat(dir.file("key.pem").c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);
    EXPECT_NE(readAll(dir.file("cert.pem")).find("BEGIN CERTIFICATE"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              2);  // no temporary

    const std::string kept = readAll(dir.file("key.pem"));
    ASSERT_TRUE(ensureSelfSignedCertificate(dir.file("cert.pem"), dir.file("key.pem"), made, error)) << error;
    EXPECT_FALSE(made);
    EXPECT_EQ(readAll(dir.file("key.pem")), kept);
}

}  // namespace
}  // namespace service
