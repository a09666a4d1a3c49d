#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

/// One request to a web address.
struct HttpRequest {
  std::string url;
  /// "GET" or "POST".
  std::string method = "GET";
  /// Extra header lines, each "Name: value".
  std::vector<std::string> headers;
  std::string body;
  /// The whole exchange, connection included, ends after this many seconds.
  double timeoutSeconds = 4.0;
  /// A body longer than this ends the transfer as a failure.
  std::size_t maxBodyBytes = 1u << 20;
};

/// What came back. `status` is 0 when no answer arrived (then `error` says why).
struct HttpResponse {
  int status = 0;
  std::string body;
  /// The answer's ETag header, empty when it had none.
  std::string etag;
  std::string error;
  bool answered() const { return status != 0; }
};

/// The game's door to the network. Redirects are followed only to https addresses; a request to
/// anything but http:// or https:// fails without leaving the device.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  /// Blocks until the answer, a failure or the timeout. Safe to call from any one thread at a
  /// time per client.
  virtual HttpResponse Send(const HttpRequest& request) = 0;
  /// Starts `request` and returns at once; Take() hands its answer over once it has come. One
  /// request at a time per client. A client that waits answers within Start(), through Send().
  virtual void Start(const HttpRequest& request) { m_started = Send(request); }
  /// The answer to the request Start() began, once it has come (and then only once).
  virtual std::optional<HttpResponse> Take();
  /// Whether Send() waits for the answer. The browser's client cannot: it only starts a request
  /// and is asked for the answer at later frames.
  virtual bool waits() const { return true; }

  /// The platform's client: libcurl's on the desktop, the browser's fetch (which does not wait)
  /// in the web build.
  static std::unique_ptr<HttpClient> Create();
  /// Whether `text` names a web address rather than a file.
  static bool IsWebAddress(const std::string& text);
  /// Whether what is sent to `url` is protected on its way: https, or plain http that never
  /// leaves this machine (a loopback host: localhost, 127.x.x.x, [::1]).
  static bool IsPrivateAddress(const std::string& url);

 private:
  std::optional<HttpResponse> m_started;
};

}  // namespace zv
