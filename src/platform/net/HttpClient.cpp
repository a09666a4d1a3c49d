#include "platform/net/HttpClient.h"

#include <string_view>
#include <utility>

#ifdef __EMSCRIPTEN__
#include "platform/net/WebHttpClient.h"
#else
#include "platform/net/CurlHttpClient.h"
#endif

namespace zv {

std::unique_ptr<HttpClient> HttpClient::Create() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<WebHttpClient>();
#else
  return std::make_unique<CurlHttpClient>();
#endif
}

// The exchange empties the slot, so a second call gives nullopt until Start stores another answer.
std::optional<HttpResponse> HttpClient::Take() { return std::exchange(m_started, std::nullopt); }

bool HttpClient::IsWebAddress(const std::string& text) {
  return text.starts_with("http://") || text.starts_with("https://");
}

bool HttpClient::IsPrivateAddress(const std::string& url) {
  if (url.starts_with("https://")) return true;
  constexpr std::string_view kHttp = "http://";
  if (!url.starts_with(kHttp)) return false;
  const std::string_view rest = std::string_view(url).substr(kHttp.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // A user part could make the host read differently to another parser: refused.
  if (authority.find('@') != std::string_view::npos) return false;
  std::string_view host = authority;
  if (host.starts_with('[')) {
    // Brackets stay, so "[::1]:8080" gives "[::1]". With no closing bracket, npos + 1 wraps to 0
    // and the empty host is refused below.
    host = host.substr(0, host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host == "localhost" || host == "[::1]") return true;
  if (!host.starts_with("127.")) return false;
  // Dotted digits only: "127.evil.example" is a name, not the loopback network.
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace zv
