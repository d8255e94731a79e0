// Transfers in quorvel-fetch processes, read from their output pipes without blocking. Callbacks
// run only from Poll(), after the transfer has been detached, so they may start or cancel
// requests freely.
#include "platform/desktop/curl_http_client.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <utility>

extern char** environ;

namespace quorvel {

// One request from Get until its callback or its cancellation. A pid or output of -1 means there
// is no process to reap or no pipe to close. A request that could not start has both at -1,
// finished already set and its error stored, so the next Poll delivers it like the others.
struct CurlHttpClient::Transfer {
  HttpRequestId id = 0;
  pid_t pid = -1;
  int output = -1;  // read end of the process's standard output
  std::string text;
  bool finished = false;
  HttpResponse response;
  std::function<void(const HttpResponse&)> done;
};

namespace {

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has to return here, since first would be no valid position for substr.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// "ok STATUS" and header lines, or "error REASON"; anything else (a process that died) fails.
HttpResponse Parse(std::string_view text) {
  HttpResponse response;
  const auto end = text.find('\n');
  // Without a newline, end is npos and the whole text counts as the first line.
  const std::string_view first = text.substr(0, end);
  if (first.starts_with("ok ")) {
    response.ok = true;
    response.status = std::atoi(std::string(first.substr(3)).c_str());
    std::string_view rest = end == std::string_view::npos ? "" : text.substr(end + 1);
    while (!rest.empty()) {
      const auto lineEnd = rest.find('\n');
      const std::string_view line = rest.substr(0, lineEnd);
      rest = lineEnd == std::string_view::npos ? "" : rest.substr(lineEnd + 1);
      // The split is at the first colon, so "Location: a:b\r" gives the name "Location" and the
      // value "a:b". A line without a colon, or with nothing before it, is skipped.
      if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        response.headers.emplace_back(std::string(line.substr(0, colon)),
                                      std::string(TrimSpaces(line.substr(colon + 1))));
      }
    }
  } else if (first.starts_with("error ")) {
    response.error = std::string(TrimSpaces(first.substr(6)));
  } else {
    response.error = "the transfer's process ended without an answer";
  }
  return response;
}

std::string HelperBesideProgram() {
  std::error_code ec;
  // The link leads to the running executable, so the helper is found whatever the working
  // directory is.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "quorvel-fetch" : (self.parent_path() / "quorvel-fetch").string();
}

}  // namespace

CurlHttpClient::CurlHttpClient(int32_t timeoutMs, std::string helper)
    : timeoutMs_(timeoutMs), helper_(helper.empty() ? HelperBesideProgram() : std::move(helper)) {}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers_) End(*transfer);
}

// The callback never runs from here, even when the start fails: the caller has the id before any
// answer arrives.
HttpRequestId CurlHttpClient::Get(std::string url, std::function<void(const HttpResponse&)> done) {
  const HttpRequestId id = nextId_++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->done = std::move(done);
  int fds[2];
  // Close-on-exec keeps the pipe out of other programs the game starts; one holding the write end
  // would delay the end of output. The copy made by dup2 in the helper does not carry the flag.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    transfer->finished = true;
    transfer->response.error = "could not start the transfer";
    transfers_.emplace(id, std::move(transfer));
    return id;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string timeout = std::to_string(timeoutMs_);
  char* args[] = {helper_.data(), url.data(), const_cast<char*>(timeout.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, helper_.c_str(), &actions, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The game must drop its own write end, or read would never return 0 and the transfer would not
  // finish.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    transfer->finished = true;
    transfer->response.error = "could not start " + helper_;
  } else {
    // Only the game's read end stops blocking; the helper's writes to the pipe are unaffected.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    transfer->pid = pid;
    transfer->output = fds[0];
  }
  transfers_.emplace(id, std::move(transfer));
  return id;
}

// Both fields go back to -1, so a second call on the same transfer does nothing.
void CurlHttpClient::End(Transfer& transfer) {
  if (transfer.pid > 0) {
    // Killing first keeps waitpid from sitting out a transfer that is still running.
    if (!transfer.finished) kill(transfer.pid, SIGKILL);
    waitpid(transfer.pid, nullptr, 0);
    transfer.pid = -1;
  }
  if (transfer.output >= 0) {
    close(transfer.output);
    transfer.output = -1;
  }
}

void CurlHttpClient::Cancel(HttpRequestId id) {
  const auto found = transfers_.find(id);
  // An id already delivered or cancelled is ignored.
  if (found == transfers_.end()) return;
  End(*found->second);
  transfers_.erase(found);
}

void CurlHttpClient::Poll() {
  if (transfers_.empty()) return;
  // Gather what finished before running any callback: a callback may cancel a request that
  // finished in the same round, and then that one must stay silent.
  std::vector<HttpRequestId> finished;
  for (auto& [id, transfer] : transfers_) {
    while (!transfer->finished && transfer->output >= 0) {
      char buffer[4096];
      const ssize_t n = read(transfer->output, buffer, sizeof buffer);
      if (n > 0) {
        transfer->text.append(buffer, static_cast<size_t>(n));
      } else if (n == 0) {
        transfer->finished = true;  // the process closed its output: it has ended
      } else if (errno != EINTR) {
        // EAGAIN means the pipe is empty for now, and the transfer is left for the next Poll.
        // Another error ends it with the text read so far; EINTR simply reads again.
        if (errno != EAGAIN && errno != EWOULDBLOCK) transfer->finished = true;
        break;
      }
    }
    if (transfer->finished) {
      // This test must come before End, which resets both fields. It spares a request that never
      // started, whose stored error would otherwise be replaced by the result of parsing empty
      // text.
      if (transfer->pid > 0 || transfer->output >= 0) transfer->response = Parse(transfer->text);
      End(*transfer);
      finished.push_back(id);
    }
  }
  for (const HttpRequestId id : finished) {
    const auto found = transfers_.find(id);
    // An earlier callback in this loop cancelled the request.
    if (found == transfers_.end()) continue;
    // The local pointer keeps the response and the callback alive during the call, although the
    // map entry is gone.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    if (!transfer->response.ok) transfer->response.headers.clear();
    if (transfer->done) transfer->done(transfer->response);
  }
}

}  // namespace quorvel
