#pragma once
// A real HTTP (or HTTPS) server on an ephemeral loopback port, run on its own threads for the
// client tests. Its routes:
//   GET  /hello       "hello, tarvelo" as text/plain, with "X-Probe: 1"
//   GET  /bytes       the 256 byte values 0..255 in order, as image/png
//   POST /echo        the request body back, with its Authorization and Content-Type headers
//                     returned as X-Echo-Authorization and X-Echo-Content-Type
//   GET  /status/N    status N, body "status N"
//   GET  /block       holds the response until ReleaseBlocked (or 10 s), then "released"
//   GET  /big         64 KiB of 'x'
// httplib stays inside TestServer.cpp.
#include <memory>
#include <string>
#include <thread>

namespace nettest {

class TestServer {
public:
    TestServer();
    // HTTPS with the given PEM certificate and private key.
    TestServer(const std::string& certificatePem, const std::string& privateKeyPem);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:<port><path>" (https for the TLS server).
    std::string Url(const std::string& path) const;
    // Requests waiting in /block right now.
    int BlockedCount() const;
    void ReleaseBlocked();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// A loopback port with nothing listening on it (bound, then closed).
int UnusedLoopbackPort();

// A loopback socket that listens and never accepts: connections complete in the kernel, then nothing
// reads what they send, so an upload stalls once the socket buffers are full.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    int Port() const { return mPort; }

private:
    int mSocket = -1;
    int mPort = 0;
};

// A loopback socket that takes one connection, reads a few bytes of it and hangs up, as a server
// does when it refuses an oversized body.
class HangUpListener {
public:
    HangUpListener();
    ~HangUpListener();
    HangUpListener(const HangUpListener&) = delete;
    HangUpListener& operator=(const HangUpListener&) = delete;
    int Port() const { return mPort; }

private:
    int mSocket = -1;
    int mPort = 0;
    std::thread mThread;
};

}  // namespace nettest
