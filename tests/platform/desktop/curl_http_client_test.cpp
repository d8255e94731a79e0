// Tests of the libcurl client against a small HTTP server on 127.0.0.1 (a python3 child);
// nothing outside this machine is contacted.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/desktop/curl_http_client.hpp"
#include "support/files_and_log.hpp"

// Drives the HTTP client against a server that runs as a python3 child on the loopback address, so
// answers, refusals and timeouts all arise locally. A test that needs the server starts its own,
// learns the port through a pipe and skips itself if none came up. It then issues requests and
// polls the client until the callback has stored a response or five seconds have passed.
extern char** environ;

namespace quorvel {
namespace {

// Serves GET / (a body with a marker header) and GET /slow (answers after 3 s). With a
// certificate folder argument it makes a self-signed certificate there and speaks TLS.
constexpr const char* kServerScript = R"PY(
import http.server, os, ssl, subprocess, sys, time
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        if self.path == '/slow':
            time.sleep(3)
        body = b'x' * 200000
        self.send_response(200)
        self.send_header('X-Quorvel-Marker', 'present')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 1:
    key, cert = os.path.join(sys.argv[1], 'key.pem'), os.path.join(sys.argv[1], 'cert.pem')
    subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1',
                    '-subj', '/CN=127.0.0.1', '-keyout', key, '-out', cert],
                   check=True, capture_output=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

// The constructor blocks until the child has printed its port or closed the pipe. A failure on the
// way leaves the port at 0, which Running reports, so callers must check that before building a
// URL.
class LocalServer {
 public:
  explicit LocalServer(const std::string& certificateFolder = {}) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so the port it prints can be
    // read here.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The argument list needs writable character pointers, so the constants are copied into local
    // strings that outlive the spawn call.
    std::string python = "python3", dashC = "-c", script = kServerScript,
                folder = certificateFolder;
    // With no folder the list ends one entry early, so the script sees only its own name in
    // sys.argv and speaks plain HTTP; with a folder it finds the path in sys.argv[1].
    char* argv[] = {python.data(), dashC.data(), script.data(),
                    folder.empty() ? nullptr : folder.data(), nullptr};
    // posix_spawnp returns an error number on failure, and the pid is then unspecified, so it is
    // set to 0 to keep the destructor from signalling some other process.
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    // This copy of the write end must go before the read loop; otherwise a child that dies without
    // printing would never produce end of file, and the loop would hang.
    close(fds[1]);
    std::string line;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    // The line is empty when the child ended before printing, for example because openssl failed.
    if (!line.empty()) port_ = std::stoi(line);
  }
  ~LocalServer() {
    if (pid_ > 0) {
      // The server loops forever, so it has to be killed; the wait that follows keeps it from
      // staying behind as a zombie.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Running() const { return port_ > 0; }
  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

// Polls until `done` or five seconds pass.
template <typename Done>
bool PollUntil(HttpClient& client, Done done) {
  // Five seconds outlast the 3 s that /slow takes, so a request that wrongly runs to its end still
  // reports back instead of looking like a missing callback.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The socket
// never listens and is closed at once, so a connection to that port is refused.
int UnusedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST(CurlHttpClientTest, CollectsHeadersAndStatusWithoutBlocking) {
  LocalServer server;
  if (!server.Running()) GTEST_SKIP() << "python3 is not available";
  CurlHttpClient client;
  std::optional<HttpResponse> response;
  client.Get(server.Url("http", "/"), [&](const HttpResponse& r) { response = r; });
  EXPECT_FALSE(response.has_value());  // never from inside Get
  ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
  EXPECT_TRUE(response->ok) << response->error;
  EXPECT_EQ(response->status, 200);
  // The server sends this name in mixed case, so the lookup has to ignore case.
  EXPECT_EQ(response->Header("x-quorvel-marker"), "present");
  EXPECT_TRUE(response->Header("DATE").has_value());  // python's server always sends one
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(CurlHttpClientTest, ConnectionRefusedIsAFailedResponse) {
  CurlHttpClient client;
  std::optional<HttpResponse> response;
  client.Get("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/",
             [&](const HttpResponse& r) { response = r; });
  ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
  EXPECT_FALSE(response->ok);
  EXPECT_FALSE(response->error.empty());
  EXPECT_TRUE(response->headers.empty());
}

TEST(CurlHttpClientTest, UntrustedCertificateIsRefused) {
  // Declared before the server so that it is destroyed after it: the child is gone by the time the
  // folder with its key and certificate is removed.
  test::TempDir folder;
  LocalServer server(folder.Path().string());
  if (!server.Running()) GTEST_SKIP() << "python3 with ssl or openssl is not available";
  CurlHttpClient client;
  std::optional<HttpResponse> response;
  client.Get(server.Url("https", "/"), [&](const HttpResponse& r) { response = r; });
  ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
  EXPECT_FALSE(response->ok);
  // The error must mention the certificate, or an unrelated failure such as a refused connection
  // would pass too.
  EXPECT_NE(response->error.find("certificate"), std::string::npos) << response->error;
}

TEST(CurlHttpClientTest, TimeoutCancelAndDestructionStaySilent) {
  LocalServer server;
  if (!server.Running()) GTEST_SKIP() << "python3 is not available";
  // These outlive the block holding the client, so they can still be checked after its
  // destruction.
  std::optional<HttpResponse> timedOut;
  bool cancelledRan = false, abandonedRan = false;
  {
    // The limit of 300 must end the first request before /slow answers after 3 s, or the response
    // would come back ok.
    CurlHttpClient client(300);
    client.Get(server.Url("http", "/slow"), [&](const HttpResponse& r) { timedOut = r; });
    const HttpRequestId cancelled =
        client.Get(server.Url("http", "/slow"), [&](const HttpResponse&) { cancelledRan = true; });
    // One poll before cancelling, so that the client has had a chance to work on the request.
    client.Poll();
    client.Cancel(cancelled);
    client.Cancel(cancelled);  // twice is harmless
    ASSERT_TRUE(PollUntil(client, [&] { return timedOut.has_value(); }));
    // Still waiting on /slow when the block ends, so destroying the client has to drop it without
    // running its callback.
    client.Get(server.Url("http", "/slow"), [&](const HttpResponse&) { abandonedRan = true; });
    client.Poll();
  }
  EXPECT_FALSE(timedOut->ok);
  EXPECT_FALSE(timedOut->error.empty());
  EXPECT_FALSE(cancelledRan);
  EXPECT_FALSE(abandonedRan);
}

}  // namespace
}  // namespace quorvel
