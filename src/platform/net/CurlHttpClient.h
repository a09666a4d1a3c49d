/*
 * Declares the blocking libcurl client; it adds no fields, since each Send sets up and frees its
 * own transfer.
 */
#pragma once

#include "platform/net/HttpClient.h"

namespace zv {

/// The desktop client, on libcurl.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpResponse Send(const HttpRequest& request) override;
};

}  // namespace zv
