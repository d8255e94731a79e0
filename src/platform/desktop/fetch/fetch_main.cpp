// quorvel-fetch URL TIMEOUT_MS: one HTTP(S) GET through libcurl, for CurlHttpClient, which runs
// it as a process of its own so that libcurl and the TLS libraries it brings are never loaded
// into the game. Certificates and host names are verified; the body is discarded. Writes to its
// standard output "ok STATUS" and then the last response's header lines, or "error REASON".
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

// Called once per header line, status lines included; a new status line starts another
// response (an interim 1xx or a proxy's answer), and only the last one's headers are written.
size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
  auto& headers = *static_cast<std::string*>(user);
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    headers.clear();
  } else if (line.find(':') != std::string_view::npos) {
    headers.append(line);
  }
  return size * count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: quorvel-fetch URL TIMEOUT_MS\n", stderr);
    return 2;
  }
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    std::puts("error could not create a transfer");
    return 0;
  }
  std::string headers;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, argv[1]);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::atol(argv[2]));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "quorvel/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &headers);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode result = curl_easy_perform(easy);
  if (result == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::printf("ok %ld\n%s", status, headers.c_str());
  } else {
    std::printf("error %s\n", errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
  }
  std::fflush(stdout);
  // A name still being resolved (a DNS server that does not answer) is not waited for.
  std::_Exit(0);
}
