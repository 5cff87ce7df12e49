// The HTTPS test server of this folder with certificates of a test CA, for the tests of secure transfers.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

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
    HttpsServer(const Certificates& certificates)
    {
        const std::string script = (std::filesystem::path(__FILE__).parent_path() / "https_test_server.py").string();
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<std::string> arguments{"python3", script, certificates.cert(), certificates.key()};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        stdin_ = input[1];
        readPort(output[0]);
        ::close(output[0]);
    }
    ~HttpsServer()
    {
        if (stdin_ >= 0) {
            ::close(stdin_);
        }
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    int port() const { return port_; }
    // Serves the same paths without TLS.
    int plainPort() const { return plainPort_; }
    std::string url(const std::string& pathAndQuery, const std::string& host = "127.0.0.1") const
    {
        return "https://" + host + ":" + std::to_string(port_) + pathAndQuery;
    }

private:
    void readPort(int descriptor)
    {
        std::string line;
        pollfd waitFor{descriptor, POLLIN, 0};
        while (line.find('\n') == std::string::npos && ::poll(&waitFor, 1, 15000) > 0) {
            char chunk[64];
            const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            line.append(chunk, static_cast<std::size_t>(got));
        }
        char* rest = nullptr;
        port_ = static_cast<int>(std::strtol(line.c_str(), &rest, 10));
        plainPort_ = static_cast<int>(std::strtol(rest, nullptr, 10));
    }

    pid_t pid_ = -1;
    int stdin_ = -1;
    int port_ = 0;
    int plainPort_ = 0;
};

}  // namespace https_test
