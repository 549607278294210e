// Loopback HTTP and HTTPS servers for the tests of the game's requests: cpp-httplib on a
// thread, bound to 127.0.0.1 on a free port, and a certificate authority made on the spot
// with OpenSSL (a CA and a server certificate for 127.0.0.1 it signed), written as PEM files.
#pragma once
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "prefs_test_util.h"

namespace testhttp {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

inline KeyPtr NewKey() {
    return KeyPtr(EVP_EC_gen("P-256"), EVP_PKEY_free);
}

inline void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

inline CertPtr NewCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
                       long serial) {
    CertPtr cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                               -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (ca) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

inline bool WritePem(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    const bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    return ok;
}

// A CA, and a certificate for 127.0.0.1 signed by it. caFile is what the game is told to trust.
struct Authority {
    TempDir dir;
    KeyPtr caKey = NewKey();
    CertPtr caCert;
    KeyPtr serverKey = NewKey();
    CertPtr serverCert;
    std::string caFile;
    explicit Authority(const char* name = "Rumblox test CA")
        : caCert(NewCert(caKey.get(), name, nullptr, nullptr, true, 1)),
          serverCert(NewCert(serverKey.get(), "127.0.0.1", caCert.get(), caKey.get(), false, 2)) {
        caFile = dir.path + "/ca.pem";
        WritePem(caFile, caCert.get());
    }
};

// A server on its own thread; handlers are set before Start. `Release()` lets handlers that
// wait (a server that never answers) go, so the server can stop.
class Server {
public:
    // Plain HTTP.
    Server() : server_(std::make_unique<httplib::Server>()) {}
    // HTTPS with a certificate of `authority`.
    explicit Server(const Authority& authority)
        : server_(std::make_unique<httplib::SSLServer>(authority.serverCert.get(), authority.serverKey.get())),
          tls_(true) {}
    ~Server() { Stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    httplib::Server& http() { return *server_; }

    bool Start() {
        // One request per connection: stopping never waits on an idle keep-alive.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        for (int i = 0; i < 2000 && !server_->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return server_->is_running();
    }
    void Stop() {
        Release();
        if (thread_.joinable()) {
            server_->stop();
            thread_.join();
        }
    }
    std::string Url(const std::string& path) const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

    // For a handler that must never answer while the test looks.
    void WaitForRelease() {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return released; });
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released = true;
        }
        released_.notify_all();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool released = false;
};

// A port on which nothing listens: bound, then closed again.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);  // never listened on: a connection is refused
    return port;
}

// Runs frames until `done` or a wall-clock limit (a guard against a hung test, not a budget).
inline bool FramesUntil(const std::function<bool()>& done, double limitSeconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        Engine::Tick(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testhttp
