/*
 * Carries event lines from up to three analytics logs into an on-disk outbox, from which an
 * uploader sends them. Start checks the address and the client before it builds anything, and a
 * null result means that no log is tapped. Once built, each log's tap calls Queue, which stores
 * the event first and then wakes the uploader. The logs are held as plain pointers and must
 * outlive the link, since its destructor removes the taps.
 */
#include "app/AnalyticsLink.h"

#include <random>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/services/AttributionSdk.h"
#include "platform/services/DeviceAnalyticsSdk.h"
#include "platform/services/ProductAnalyticsSdk.h"

namespace zv {

std::unique_ptr<AnalyticsLink> AnalyticsLink::Start(const std::string& url,
                                                    const std::filesystem::path& dataDir,
                                                    Logs logs) {
  if (url.empty()) return nullptr;
  if (!HttpClient::IsWebAddress(url)) {
    Log::Error("Analytics: {} is not an http:// or https:// address; nothing is sent", url);
    return nullptr;
  }
  // The events name the device: they travel encrypted, or in the clear only within this machine.
  if (!HttpClient::IsPrivateAddress(url)) {
    Log::Error(
        "Analytics: {} would carry the events in the clear; only https:// addresses (or "
        "http:// on this machine) are used; nothing is sent",
        url);
    return nullptr;
  }
  // The uploader waits for each answer on a thread of its own: the browser's client cannot.
  std::unique_ptr<HttpClient> client = HttpClient::Create();
  if (!client || !client->waits()) {
    Log::Warn("Analytics: this build sends nothing to {}", url);
    return nullptr;
  }
  auto outbox = std::make_unique<AnalyticsOutbox>(dataDir / AnalyticsOutbox::kFileName);
  if (!outbox->ok()) return nullptr;
  std::unique_ptr<AnalyticsLink> link(new AnalyticsLink(std::move(outbox), logs));
  // The uploader keeps using the outbox owned by the link, so it is made once the link holds it.
  // The taps are already set by then.
  link->m_uploader = std::make_unique<AnalyticsUploader>(url, *link->m_outbox, std::move(client));
  Log::Info("Analytics: events go to {} ({} waiting from before)", url, link->m_outbox->size());
  return link;
}

AnalyticsLink::AnalyticsLink(std::unique_ptr<AnalyticsOutbox> outbox, Logs logs)
    : m_outbox(std::move(outbox)), m_logs(logs) {
  std::random_device random;
  // Two 32-bit values, each padded to eight hex digits, give 16 characters: 0x1f and 0xa0 become
  // 0000001f000000a0.
  m_session = fmt::format("{:08x}{:08x}", random(), random());
  const auto tap = [this](const char* source) {
    // The tap captures this, so the link must stay at one address until the destructor clears it.
    return [this, source](const nlohmann::json& line) { Queue(source, line); };
  };
  if (m_logs.product) m_logs.product->SetTap(tap("product-analytics"));
  if (m_logs.device) m_logs.device->SetTap(tap("device-analytics"));
  if (m_logs.attribution) m_logs.attribution->SetTap(tap("attribution"));
}

AnalyticsLink::~AnalyticsLink() {
  if (m_logs.product) m_logs.product->SetTap(nullptr);
  if (m_logs.device) m_logs.device->SetTap(nullptr);
  if (m_logs.attribution) m_logs.attribution->SetTap(nullptr);
  // Stopped while the outbox it reads from still exists.
  m_uploader.reset();
}

void AnalyticsLink::Queue(const std::string& source, const nlohmann::json& line) {
  nlohmann::json event{{"session", m_session}, {"source", source}};
  // Other fields of the line are dropped, and a missing key is left out rather than sent as null.
  for (const char* key : {"event", "params", "time"}) {
    if (const auto it = line.find(key); it != line.end()) event[key] = *it;
  }
  // Invalid UTF-8 is replaced, where the default handler would throw.
  m_outbox->Push(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (m_uploader) m_uploader->Notify();
}

}  // namespace zv
