/*
 * Runs an httplib server on its own thread for the client tests and provides bare sockets for the
 * peers that misbehave. Both TestServer constructors create the server object and then share
 * Start, which adds the routes, binds a port and only then launches the accept loop. The /block
 * handler and the test thread meet through a mutex, a counter and a release flag, so a test can
 * tell when a request is being held and let it go. Destruction has to release held handlers before
 * it stops the server and joins the thread.
 */
#include "tests/engine/net/TestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace nettest {

struct TestServer::Impl {
    // Held through the base class so that the same code drives a plain Server or an SSLServer.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::string scheme = "http";
    int port = 0;
    // Guards `blocked` and `release`, which handler threads and the test thread both use.
    mutable std::mutex mutex;
    std::condition_variable released;
    int blocked = 0;
    bool release = false;

    void AddRoutes();
    void Start();
};

void TestServer::Impl::AddRoutes() {
    server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Probe", "1");
        res.set_content("hello, tarvelo", "text/plain");
    });
    server->Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
        std::string bytes;
        for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
        res.set_content(bytes, "image/png");
    });
    server->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Echo-Authorization", req.get_header_value("Authorization"));
        res.set_header("X-Echo-Content-Type", req.get_header_value("Content-Type"));
        res.set_content(req.body, "application/json");
    });
    server->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1].str());
        res.set_content("status " + req.matches[1].str(), "text/plain");
    });
    server->Get("/block", [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        ++blocked;
        // The wait gives up the mutex, so several requests can be held at once and BlockedCount
        // can still read the counter. `release` is never reset, so after a release later /block
        // requests return at once.
        released.wait_for(lock, std::chrono::seconds(10), [this] { return release; });
        --blocked;
        res.set_content("released", "text/plain");
    });
    server->Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(64 * 1024, 'x'), "text/plain");
    });
}

void TestServer::Impl::Start() {
    AddRoutes();
    // Binding happens on the constructing thread, so the port is known by the time the constructor
    // returns and Url can be used straight away.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("test server: no loopback port");
    // The socket listens from here on: connections queue until the accept loop runs.
    thread = std::thread([this] { server->listen_after_bind(); });
}

TestServer::TestServer() : mImpl(std::make_unique<Impl>()) {
    mImpl->server = std::make_unique<httplib::Server>();
    mImpl->Start();
}

TestServer::TestServer(const std::string& certificatePem, const std::string& privateKeyPem)
    : mImpl(std::make_unique<Impl>()) {
    BIO* certBio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(privateKeyPem.data(), static_cast<int>(privateKeyPem.size()));
    X509* certificate = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO_free(keyBio);
    // The PEM readers return null on text they cannot parse; throwing here reports that before a
    // server is built on it.
    if (certificate == nullptr || key == nullptr) throw std::runtime_error("test server: unreadable PEM");
    // The server's SSL context takes its own references.
    mImpl->server = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    mImpl->scheme = "https";
    mImpl->Start();
}

TestServer::~TestServer() {
    // Must come first: a handler still waiting in /block could otherwise hold up the shutdown for
    // as long as 10 s.
    ReleaseBlocked();
    mImpl->server->stop();
    mImpl->thread.join();
}

int TestServer::Port() const { return mImpl->port; }

std::string TestServer::Url(const std::string& path) const {
    return mImpl->scheme + "://127.0.0.1:" + std::to_string(mImpl->port) + path;
}

int TestServer::BlockedCount() const {
    std::lock_guard lock(mImpl->mutex);
    return mImpl->blocked;
}

void TestServer::ReleaseBlocked() {
    {
        // Setting the flag under the mutex keeps a handler from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard lock(mImpl->mutex);
        mImpl->release = true;
    }
    mImpl->released.notify_all();
}

namespace {
// Binds `fd` to an ephemeral loopback port and returns the port.
int BindLoopback(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname then reads back which one it chose.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("test server: cannot bind a loopback port");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}
}  // namespace

int UnusedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int port = BindLoopback(fd);
    ::close(fd);
    return port;
}

// `mSocket` is declared before `mPort`, so the socket exists when BindLoopback is given it.
SilentListener::SilentListener() : mSocket(::socket(AF_INET, SOCK_STREAM, 0)), mPort(BindLoopback(mSocket)) {
    ::listen(mSocket, 8);
}

SilentListener::~SilentListener() { ::close(mSocket); }

HangUpListener::HangUpListener() : mSocket(::socket(AF_INET, SOCK_STREAM, 0)), mPort(BindLoopback(mSocket)) {
    ::listen(mSocket, 1);
    // The socket already listens when the thread starts, so a client can connect before accept is
    // reached.
    mThread = std::thread([this] {
        const int connection = ::accept(mSocket, nullptr, nullptr);
        if (connection < 0) return;
        // At most 1024 bytes are read. Closing while more of the upload is waiting unread makes
        // TCP reset the connection, so the client's further writes fail.
        char buffer[1024];
        (void)::recv(connection, buffer, sizeof buffer, 0);
        ::close(connection);
    });
}

// Shutting the listening socket down wakes a thread still waiting in accept, which then returns on
// the negative result. The descriptor is closed only after the join, so the thread cannot use a
// number that has been reassigned.
HangUpListener::~HangUpListener() {
    ::shutdown(mSocket, SHUT_RDWR);
    mThread.join();
    ::close(mSocket);
}

}  // namespace nettest
