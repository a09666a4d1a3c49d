#include "platform/net/HttpClient.h"

#ifndef __EMSCRIPTEN__
#include "platform/net/CurlHttpClient.h"
#endif

namespace zv {

std::unique_ptr<HttpClient> HttpClient::Create() {
#ifdef __EMSCRIPTEN__
  return nullptr;
#else
  return std::make_unique<CurlHttpClient>();
#endif
}

bool HttpClient::IsWebAddress(const std::string& text) {
  return text.starts_with("http://") || text.starts_with("https://");
}

}  // namespace zv
