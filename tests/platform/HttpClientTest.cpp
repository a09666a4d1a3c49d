/*
 * Checks by table which addresses HttpClient counts as private: https to a remote host, or plain
 * http to the loopback host.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/net/HttpClient.h"

namespace zv {
namespace {

TEST(HttpClientAddress, OnlyHttpsOrThisMachinesPlainHttpIsPrivate) {
  struct Case {
    const char* url;
    bool isPrivate;
  };
  // Several false rows hold loopback text that is not the host: it begins a longer name, or stands
  // before an @, where it is only user info and the real host follows.
  for (const Case& c : {
           Case{"https://collector.example/events", true},
           Case{"http://127.0.0.1:8080/events", true},
           Case{"http://127.10.0.3/events", true},
           Case{"http://localhost:9000/events", true},
           Case{"http://[::1]:9000/events", true},
           Case{"http://collector.example/events", false},
           Case{"http://127.0.0.1.evil.example/events", false},
           Case{"http://127.evil.example/events", false},
           Case{"http://127.0.0.1@collector.example/events", false},
           Case{"http://10.0.0.2/events", false},
           Case{"ftp://127.0.0.1/events", false},
           Case{"", false},
       }) {
    EXPECT_EQ(HttpClient::IsPrivateAddress(c.url), c.isPrivate) << c.url;
  }
}

}  // namespace
}  // namespace zv
