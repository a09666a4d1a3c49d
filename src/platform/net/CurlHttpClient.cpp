/*
 * Makes one blocking HTTP exchange per call through libcurl. Send sets up a fresh easy handle and
 * runs it; meanwhile libcurl feeds header lines to OnHeader and body chunks to OnBody, which
 * gather them in a Transfer on Send's stack. Only a completed transfer moves them into the
 * response; otherwise just the error is set and the status stays 0.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace zv {
namespace {

/// Redirect hops followed before the request fails.
constexpr long kMaxRedirects = 5;

// Reached by both callbacks through their user pointer; tooLarge lets Send tell an oversized body
// from other write errors.
struct Transfer {
  std::string body;
  std::string etag;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
};

// A body of exactly maxBytes passes: with a limit of 10 and 8 bytes held, 2 more are kept, but 3
// set tooLarge and end the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

// Gets one header line per call and matches the name in either case. ETag: "a1" plus its line
// ending is stored as "a1", quotes included. Returning fewer than `bytes` would abort the
// transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  // A redirect's headers come first; every new status line starts a new answer.
  if (line.starts_with("HTTP/")) transfer->etag.clear();
  constexpr std::string_view kName = "etag:";
  if (line.size() > kName.size()) {
    std::string name(line.substr(0, kName.size()));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == kName) {
      std::string_view value = line.substr(kName.size());
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front())))
        value.remove_prefix(1);
      while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.remove_suffix(1);
      transfer->etag = std::string(value);
    }
  }
  return bytes;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  // The global setup runs once per process, however many clients are made, and before Send creates
  // a handle.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() = default;

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
  HttpResponse response;
  if (!IsWebAddress(request.url)) {
    response.error = "not an http:// or https:// address";
    return response;
  }
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = "the transfer could not be set up";
    return response;
  }
  Transfer transfer;
  transfer.maxBytes = request.maxBodyBytes;
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers)
    headers = curl_slist_append(headers, header.c_str());
  const auto timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which matters when Send runs on a secondary
  // thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Fails early when the server announces too large a size; OnBody catches answers that give none.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy this body, so the request must stay alive until the transfer has run.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
  }
  const CURLcode code = curl_easy_perform(curl);
  // An HTTP error such as 404 also ends in CURLE_OK, so it is returned with its status and body.
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(transfer.body);
    response.etag = std::move(transfer.etag);
  } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes";
  } else {
    response.error = curl_easy_strerror(code);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return response;
}

}  // namespace zv
