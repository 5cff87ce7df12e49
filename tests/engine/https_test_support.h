// The HTTPS test server of this folder with certificates of a test CA, for the tests of secure transfers.
#pragma once

#include "support/child_process.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace https_test {

inline bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A CA of our own, a server certificate it signed for 127.0.0.1 only, and an unrelated second CA.
struct Certificates {
    explicit Certificates(const std::string& folder) : dir(folder)
    {
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string caExtensions =
            " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign";
        ok = run("openssl req -x509" + ec + " -keyout " + dir + "ca.key -out " + ca() + " -days 2 -subj /CN=TestCA" +
                 caExtensions) &&
             run("openssl req -x509" + ec + " -keyout " + dir + "other.key -out " + otherCa() +
                 " -days 2 -subj /CN=OtherCA" + caExtensions) &&
             run("openssl req" + ec + " -keyout " + key() + " -out " + dir + "server.csr -subj /CN=127.0.0.1") &&
             run("printf 'subjectAltName=IP:127.0.0.1\\nbasicConstraints=CA:FALSE\\nextendedKeyUsage=serverAuth\\n' > " +
                 dir + "ext.cnf") &&
             run("openssl x509 -req -in " + dir + "server.csr -CA " + ca() + " -CAkey " + dir +
                 "ca.key -CAcreateserial -days 2 -extfile " + dir + "ext.cnf -out " + cert());
    }
    std::string ca() const { return dir + "ca.pem"; }
    std::string otherCa() const { return dir + "other-ca.pem"; }
    std::string cert() const { return dir + "server.pem"; }
    std::string key() const { return dir + "server.key"; }

    std::string dir;
    bool ok = false;
};

// The python HTTPS server of this folder (https_test_server.py), stopped by closing its standard input.
class HttpsServer {
public:
    explicit HttpsServer(const Certificates& certificates)
        : server_({"python3", (std::filesystem::path(__FILE__).parent_path() / "https_test_server.py").string(),
                   certificates.cert(), certificates.key()})
    {
        // Its first line: the TLS port and the plain one.
        const std::string ports = server_.readLine(15000);
        char* rest = nullptr;
        port_ = static_cast<int>(std::strtol(ports.c_str(), &rest, 10));
        plainPort_ = static_cast<int>(std::strtol(rest, nullptr, 10));
    }

    int port() const { return port_; }
    // Serves the same paths without TLS.
    int plainPort() const { return plainPort_; }
    std::string url(const std::string& pathAndQuery, const std::string& host = "127.0.0.1") const
    {
        return "https://" + host + ":" + std::to_string(port_) + pathAndQuery;
    }

private:
    testsupport::ChildProcess server_;
    int port_ = 0;
    int plainPort_ = 0;
};

}  // namespace https_test
