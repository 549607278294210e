// libcurl's multi interface: every transfer moves on in Poll, which the frame loop calls once
// a frame; nothing here waits on the network. TLS peers are always verified; an extra CA file
// is added to the system's trust store (CURLOPT_CAINFO would replace it).
//
// libcurl is opened with the first request, not linked: a game with no online service set up
// never maps it and the dozen libraries under it (TLS, Kerberos, LDAP, SSH, IDN...), which cost
// a window some 6 MB and every start their relocations. Its headers give the types only.
#include <curl/curl.h>
#include <dlfcn.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "platform/http/HttpClient.h"

namespace {

// The calls made into libcurl and, for the extra CA, into the OpenSSL it is built on.
struct CurlLibrary {
    CURLcode (*global_init)(long);
    const char* (*easy_strerror)(CURLcode);
    curl_version_info_data* (*version_info)(CURLversion);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    X509_STORE* (*ssl_ctx_get_cert_store)(const SSL_CTX*);
    int (*x509_store_load_file)(X509_STORE*, const char*);
};
const CurlLibrary* lib = nullptr;

template <class Fn>
bool Find(void* handle, const char* name, Fn& fn, std::string& missing) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    if (fn == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
    return fn != nullptr;
}

// Opens libcurl once and for all (it is never closed: its global state lives to the end); null
// with `error` set when it is missing or lacks a call. Its dependencies answer for OpenSSL's.
const CurlLibrary* OpenCurl(std::string& error) {
    static CurlLibrary found{};
    static std::string failure;
    static const bool opened = [] {
        void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) {
            const char* why = dlerror();
            failure = std::string("libcurl cannot be opened: ") + (why ? why : "not found");
            return false;
        }
        std::string missing;
        CurlLibrary& f = found;
        bool all = Find(h, "curl_global_init", f.global_init, missing);
        all &= Find(h, "curl_easy_strerror", f.easy_strerror, missing);
        all &= Find(h, "curl_version_info", f.version_info, missing);
        all &= Find(h, "curl_multi_init", f.multi_init, missing);
        all &= Find(h, "curl_multi_cleanup", f.multi_cleanup, missing);
        all &= Find(h, "curl_multi_add_handle", f.multi_add_handle, missing);
        all &= Find(h, "curl_multi_remove_handle", f.multi_remove_handle, missing);
        all &= Find(h, "curl_multi_perform", f.multi_perform, missing);
        all &= Find(h, "curl_multi_info_read", f.multi_info_read, missing);
        all &= Find(h, "curl_easy_init", f.easy_init, missing);
        all &= Find(h, "curl_easy_setopt", f.easy_setopt, missing);
        all &= Find(h, "curl_easy_getinfo", f.easy_getinfo, missing);
        all &= Find(h, "curl_easy_cleanup", f.easy_cleanup, missing);
        all &= Find(h, "curl_slist_append", f.slist_append, missing);
        all &= Find(h, "curl_slist_free_all", f.slist_free_all, missing);
        all &= Find(h, "SSL_CTX_get_cert_store", f.ssl_ctx_get_cert_store, missing);
        all &= Find(h, "X509_STORE_load_file", f.x509_store_load_file, missing);
        if (!all) failure = "this libcurl lacks " + missing;
        return all;
    }();
    if (!opened) error = failure;
    return opened ? &found : nullptr;
}

struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    IHttpClient::Done done;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool cancelled = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->response.body.size() + n > t->request.maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response.body.append(data, n);
    return n;
}

CURLcode AddExtraCa(CURL*, void* sslContext, void* user) {
    auto* t = static_cast<Transfer*>(user);
    X509_STORE* store = lib->ssl_ctx_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    if (!store || lib->x509_store_load_file(store, t->request.extraCaFile.c_str()) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

HttpResponse::Outcome OutcomeOf(CURLcode code, bool tooLarge) {
    using O = HttpResponse::Outcome;
    if (tooLarge) return O::TOO_LARGE;
    switch (code) {
        case CURLE_OK: return O::OK;
        case CURLE_OPERATION_TIMEDOUT: return O::TIMEOUT;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return O::REFUSED;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return O::TLS;
        case CURLE_FILESIZE_EXCEEDED: return O::TOO_LARGE;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL: return O::BAD_REQUEST;
        default: return O::ERROR;
    }
}

class CurlHttpClient final : public IHttpClient {
public:
    CurlHttpClient() { userAgent_ = "Rumblox/" + Application::version; }
    ~CurlHttpClient() override {
        Abandon();
        if (multi_) lib->multi_cleanup(multi_);
    }

    uint64_t Send(HttpRequest request, Done done) override {
        auto t = std::make_unique<Transfer>();
        t->id = ++lastId_;
        t->request = std::move(request);
        t->done = std::move(done);
        const bool started = Start();
        if (!started || !Configure(*t)) {
            // Reported on the next Poll like any other completion, never from inside Send.
            t->response.outcome = started ? HttpResponse::Outcome::BAD_REQUEST : HttpResponse::Outcome::ERROR;
            if (!started) t->response.error = startError_;
            if (t->response.error.empty()) t->response.error = "cannot set up the request";
            Release(*t);
            failedEarly_.push_back(std::move(t));
            return lastId_;
        }
        lib->multi_add_handle(multi_, t->easy);
        const uint64_t id = t->id;
        transfers_[t->easy] = std::move(t);
        return id;
    }

    void Cancel(uint64_t id) override {
        for (auto& [easy, t] : transfers_)
            if (t->id == id) t->cancelled = true;
    }

    void Poll() override {
        std::vector<std::unique_ptr<Transfer>> finished;
        finished.swap(failedEarly_);
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            if (!it->second->cancelled) {
                ++it;
                continue;
            }
            it->second->response.outcome = HttpResponse::Outcome::CANCELLED;
            it->second->response.error = "cancelled";
            Detach(*it->second);
            finished.push_back(std::move(it->second));
            it = transfers_.erase(it);
        }
        if (!transfers_.empty()) {
            int running = 0;
            lib->multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = lib->multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = transfers_.find(msg->easy_handle);
                if (it == transfers_.end()) continue;
                Transfer& t = *it->second;
                const CURLcode code = msg->data.result;
                t.response.outcome = OutcomeOf(code, t.tooLarge);
                if (t.response.outcome == HttpResponse::Outcome::OK) {
                    long status = 0;
                    lib->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
                    t.response.status = static_cast<int>(status);
                } else {
                    t.response.body.clear();
                    t.response.error = ErrorText(t, code);
                }
                Detach(t);
                finished.push_back(std::move(it->second));
                transfers_.erase(it);
            }
        }
        // Completions last: they may start new requests.
        for (auto& t : finished) t->done(t->response);
    }

    void Abandon() override {
        for (auto& [easy, t] : transfers_) Detach(*t);
        transfers_.clear();
        failedEarly_.clear();
    }

    size_t pending() const override { return transfers_.size() + failedEarly_.size(); }

private:
    // libcurl and the TLS library under it start with the first request, not with the game: a
    // game with no online service set up never pays their start (a few MB of tables).
    bool Start() {
        if (multi_) return true;
        if (!startError_.empty()) return false;
        lib = OpenCurl(startError_);
        if (lib == nullptr) {
            Debug::LogWarning("Http: " + startError_ + "; the game goes on without its online services");
            return false;
        }
        static const CURLcode init = lib->global_init(CURL_GLOBAL_DEFAULT);
        if (init != CURLE_OK) {
            startError_ = std::string("libcurl does not start: ") + lib->easy_strerror(init);
            Debug::LogWarning("Http: " + startError_);
            return false;
        }
        const curl_version_info_data* info = lib->version_info(CURLVERSION_NOW);
        if (!(info->features & CURL_VERSION_SSL)) {
            startError_ = "this libcurl has no TLS";
            Debug::LogWarning("Http: " + startError_);
            return false;
        }
        if (!(info->features & CURL_VERSION_ASYNCHDNS))
            Debug::LogWarning("Http: this libcurl resolves names synchronously; a slow DNS can stall a frame");
        multi_ = lib->multi_init();
        if (!multi_) {
            startError_ = "libcurl gives no multi handle";
            Debug::LogWarning("Http: " + startError_);
        }
        return multi_ != nullptr;
    }

    bool Configure(Transfer& t) {
        t.easy = lib->easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        const HttpRequest& r = t.request;
        lib->easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        lib->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        if (lib->easy_setopt(e, CURLOPT_URL, r.url.c_str()) != CURLE_OK) {
            t.response.error = "malformed address";
            return false;
        }
        lib->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may move the request to another https address only.
        lib->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        lib->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        lib->easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
        const long timeoutMs = std::max(1L, static_cast<long>(r.timeoutSeconds * 1000.0));
        lib->easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
        lib->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        lib->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        lib->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r.extraCaFile.empty()) {
            lib->easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, AddExtraCa);
            lib->easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t);
            // libcurl does not tell connections apart by this trust: one made with the extra CA
            // must never serve a later request without it, so it is neither kept nor resumed.
            lib->easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
            lib->easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
            lib->easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        }
        // A proxy from the environment must not sit between the game and a loopback server.
        lib->easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        lib->easy_setopt(e, CURLOPT_USERAGENT, userAgent_.c_str());
        lib->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // the size limit counts decoded bytes
        lib->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));
        lib->easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        lib->easy_setopt(e, CURLOPT_WRITEDATA, &t);
        for (const auto& [name, value] : r.headers)
            t.headers = lib->slist_append(t.headers, (name + ": " + value).c_str());
        if (t.headers) lib->easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        if (r.method == "POST" || !r.body.empty()) {
            lib->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            lib->easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        if (r.method != "GET" && r.method != "POST") lib->easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        return true;
    }

    std::string ErrorText(const Transfer& t, CURLcode code) const {
        if (t.tooLarge) return "more than " + std::to_string(t.request.maxResponseBytes) + " bytes";
        if (code == CURLE_OPERATION_TIMEDOUT) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", t.request.timeoutSeconds);
            return std::string("no answer within ") + seconds + " s";
        }
        std::string text = lib->easy_strerror(code);
        if (t.errorBuffer[0]) text += " (" + std::string(t.errorBuffer) + ")";
        return text;
    }

    void Detach(Transfer& t) {
        if (t.easy) lib->multi_remove_handle(multi_, t.easy);
        Release(t);
    }
    static void Release(Transfer& t) {
        if (t.easy) lib->easy_cleanup(t.easy);
        t.easy = nullptr;
        if (t.headers) lib->slist_free_all(t.headers);
        t.headers = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::string startError_;
    std::string userAgent_;
    uint64_t lastId_ = 0;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> failedEarly_;
};

}  // namespace

// Nothing of libcurl is touched until the first request (see Start): a libcurl that is missing
// or cannot start fails that request and every later one, each with the reason.
std::unique_ptr<IHttpClient> OpenHttpClient(std::string&) {
    return std::make_unique<CurlHttpClient>();
}
