/*
 * Runs an HTTP request on the browser's fetch and lets the game poll for the answer. Start() hands
 * the request to JavaScript under a fresh number, the promise chain there fills a record, and
 * Take() returns nothing until that record is done, then copies it out and drops it. Requests
 * refused up front skip JavaScript and wait in `m_refused`. Without Emscripten, Start() stores a
 * failure for Take() to return.
 */
#include "platform/net/WebHttpClient.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Each request's state lives on Module.zorvaneHttp under its number until the game takes it.
// Texts and the body cross to the game as bytes: their length first, then a copy into memory the
// game holds.
// clang-format off
EM_JS(void, zorvane_http_start, (int id, const char* url, const char* method, const char* headers,
                                 const char* body, double timeoutMs, double maxBytes), {
  var all = Module.zorvaneHttp = Module.zorvaneHttp || {};
  var answer = all[id] = { done: false, status: 0, body: new Uint8Array(0), etag: "", error: "" };
  var init = { method: UTF8ToString(method), headers: {}, cache: 'no-store', redirect: 'follow' };
  UTF8ToString(headers).split('\n').forEach(function(line) {
    var at = line.indexOf(':');
    // Splitting at the first colon keeps later ones in the value: "A: b:c" gives "A" and "b:c".
    // The empty piece after the last newline has no colon and is dropped.
    if (at > 0) init.headers[line.slice(0, at).trim()] = line.slice(at + 1).trim();
  });
  if (init.method === 'POST') init.body = UTF8ToString(body);
  var controller = new AbortController();
  init.signal = controller.signal;
  var timedOut = false;
  var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
  var tooLarge = 'the answer is larger than ' + maxBytes + ' bytes';
  function end(status, error) {
    // The first outcome wins. Aborting below makes a pending read reject, which comes back here
    // through the catch.
    if (answer.done) return;
    clearTimeout(timer);
    answer.status = error ? 0 : status;
    answer.error = error;
    answer.done = true;
    if (error) controller.abort();
  }
  fetch(UTF8ToString(url), init).then(function(response) {
    // Only a redirected answer is held to https; a direct http address passes this check.
    if (response.redirected && new URL(response.url).protocol !== 'https:') {
      end(0, 'redirected to ' + response.url + ', which is not an https address');
      return;
    }
    // A missing length header counts as 0 and passes, so the running count below still has to
    // enforce the limit.
    if (Number(response.headers.get('Content-Length')) > maxBytes) { end(0, tooLarge); return; }
    answer.etag = response.headers.get('ETag') || "";
    var parts = [];
    var size = 0;
    var reader = response.body.getReader();
    function next() {
      return reader.read().then(function(step) {
        if (answer.done) return;
        if (step.done) {
          var bytes = new Uint8Array(size);
          var at = 0;
          // Chunks are laid end to end: lengths 3 and 5 go to offsets 0 and 3 of an 8-byte body.
          parts.forEach(function(part) { bytes.set(part, at); at += part.length; });
          answer.body = bytes;
          end(response.status, "");
          return;
        }
        size += step.value.length;
        if (size > maxBytes) { end(0, tooLarge); return; }
        parts.push(step.value);
        return next();
      });
    }
    return next();
  }).catch(function(e) {
    // The timer sets its flag before aborting, so a timeout is told from other failures: 30000 ms
    // reads "no answer within 30 s".
    end(0, timedOut ? 'no answer within ' + (timeoutMs / 1000) + ' s' : String((e && e.message) || e));
  });
});
EM_JS(int, zorvane_http_done, (int id), {
  var answer = Module.zorvaneHttp && Module.zorvaneHttp[id];
  return answer && answer.done ? 1 : 0;
});
// Needs an existing record, so it is asked only after the done check has returned 1.
EM_JS(int, zorvane_http_status, (int id), { return Module.zorvaneHttp[id].status; });
// Field 0 is the body, 1 the ETag, 2 the error, 3 the address of a name beside the page.
EM_JS(int, zorvane_http_measure, (int id, int field, const char* name), {
  var answer = Module.zorvaneHttp && Module.zorvaneHttp[id];
  var bytes;
  if (field === 0) bytes = answer.body;
  else if (field === 3) bytes = new TextEncoder().encode(new URL(UTF8ToString(name), document.baseURI).href);
  else bytes = new TextEncoder().encode(field === 1 ? answer.etag : answer.error);
  Module.zorvaneHttpBytes = bytes;
  return bytes.length;
});
// Takes the bytes left by the last measure call, so the two must run as a pair, with `to` holding
// at least the measured length.
EM_JS(void, zorvane_http_copy, (char* to), {
  HEAPU8.set(Module.zorvaneHttpBytes, to);
  Module.zorvaneHttpBytes = null;
});
EM_JS(void, zorvane_http_forget, (int id), {
  if (Module.zorvaneHttp) delete Module.zorvaneHttp[id];
});
// clang-format on
#endif

namespace zv {

#ifdef __EMSCRIPTEN__
namespace {

// Shared by all clients so their records never share a key; counting starts at 1 because 0 means
// no request.
int s_lastId = 0;

std::string Copy(int id, int field, const char* name = "") {
  std::string text(static_cast<std::size_t>(zorvane_http_measure(id, field, name)), '\0');
  zorvane_http_copy(text.data());
  return text;
}

}  // namespace

WebHttpClient::~WebHttpClient() {
  if (m_id != 0) zorvane_http_forget(m_id);
}

HttpResponse WebHttpClient::Send(const HttpRequest&) {
  HttpResponse response;
  response.error = "a page cannot wait for an answer";
  return response;
}

void WebHttpClient::Start(const HttpRequest& request) {
  // Starting again abandons the earlier request: its record leaves the table, so its answer can no
  // longer be taken.
  if (m_id != 0) zorvane_http_forget(m_id);
  m_id = 0;
  m_refused.reset();
  if (!IsWebAddress(request.url)) {
    m_refused = HttpResponse{};
    m_refused->error = "not an http:// or https:// address";
    return;
  }
  std::string headers;
  for (const std::string& header : request.headers) headers += header + "\n";
  m_id = ++s_lastId;
  // The JavaScript side decodes every string before this call returns, so the local `headers` need
  // not outlive it.
  zorvane_http_start(m_id, request.url.c_str(), request.method.c_str(), headers.c_str(),
                     request.body.c_str(), request.timeoutSeconds * 1000.0,
                     static_cast<double>(request.maxBodyBytes));
}

std::optional<HttpResponse> WebHttpClient::Take() {
  // The exchange empties the optional, so a refusal is delivered once; a plain move would leave it
  // engaged.
  if (m_refused) return std::exchange(m_refused, std::nullopt);
  if (m_id == 0 || zorvane_http_done(m_id) == 0) return std::nullopt;
  HttpResponse response;
  response.status = zorvane_http_status(m_id);
  response.body = Copy(m_id, 0);
  response.etag = Copy(m_id, 1);
  response.error = Copy(m_id, 2);
  // Forgetting comes after the copies, which read from the record.
  zorvane_http_forget(m_id);
  m_id = 0;
  return response;
}

std::string WebHttpClient::BesideThePage(const std::string& name) {
  // Field 3 reads no record, so number 0 serves; "a.json" beside a page in /game/ resolves to
  // /game/a.json.
  return Copy(0, 3, name.c_str());
}
#else
WebHttpClient::~WebHttpClient() = default;

HttpResponse WebHttpClient::Send(const HttpRequest&) {
  HttpResponse response;
  response.error = "this build has no browser to fetch with";
  return response;
}

void WebHttpClient::Start(const HttpRequest& request) { m_refused = Send(request); }

std::optional<HttpResponse> WebHttpClient::Take() { return std::exchange(m_refused, std::nullopt); }

std::string WebHttpClient::BesideThePage(const std::string&) { return {}; }
#endif

}  // namespace zv
