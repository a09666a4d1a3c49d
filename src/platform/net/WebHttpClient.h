#pragma once

#include <optional>
#include <string>

#include "platform/net/HttpClient.h"

namespace zv {

/// The browser's client, on its fetch: a request is started and its answer taken at a later
/// frame (Send() cannot wait in a page and fails). Answers come as the desktop client's do: the
/// body cut off past the request's limit as a failure, an ETag, a redirect to anything but https
/// a failure, the whole exchange bounded by the request's timeout. A request to another site
/// needs that site's leave (CORS), and its ETag must be exposed to be read. Built for the web
/// alone; elsewhere every request fails.
class WebHttpClient final : public HttpClient {
 public:
  WebHttpClient() = default;
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  HttpResponse Send(const HttpRequest& request) override;
  void Start(const HttpRequest& request) override;
  std::optional<HttpResponse> Take() override;
  bool waits() const override { return false; }

  /// The address of `name` beside the page (the page's own address elsewhere than the web: empty).
  static std::string BesideThePage(const std::string& name);

 private:
  /// The page's number for the request under way; 0 when there is none.
  [[maybe_unused]] int m_id = 0;  // used by the web build alone
  /// A request refused before it left (not a web address), answered at the next Take().
  std::optional<HttpResponse> m_refused;
};

}  // namespace zv
