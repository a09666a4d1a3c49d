/*
 * Seals a replay document with a digest, writes it as one line of JSON, and on reading refuses
 * whatever this build could not replay. Write() and Read() both go through Digest(), so the two
 * must keep computing it alike. Read() goes from the general to the particular (JSON, format,
 * digest, build, members, inputs), and the player indexes the document relying on those checks.
 */
#include "app/ReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/BuildId.h"
#include "platform/core/StdCompat.h"

namespace zv {

namespace {

/// FNV-1a, 64 bits: enough to tell an edited file; a replay is not a secret.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Pads with zeros to `digits`, so 255 in 8 digits is "000000ff". The buffer fits the 16 digits of
// a full 64-bit value and the terminator.
std::string Hex(std::uint64_t v, int digits) {
  char text[17] = {};
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

std::string ReplayFile::Digest(const nlohmann::json& document) {
  // Works on a copy without the "digest" member, so a sealed and an unsealed document give the
  // same result. dump() writes object keys in sorted order, so neither member order nor whitespace
  // in the file matters.
  nlohmann::json body = document;
  if (body.is_object()) body.erase("digest");
  return Hex(Fnv1a(body.dump()), 16);
}

// 1.0f becomes "3f800000". Comparing bits tells 0.0 ("00000000") from -0.0 ("80000000"), which a
// float comparison would call equal.
nlohmann::json ReplayFile::PositionBits(const glm::vec3& p) {
  return nlohmann::json::array({Hex(compat::BitCast<std::uint32_t>(p.x), 8),
                                Hex(compat::BitCast<std::uint32_t>(p.y), 8),
                                Hex(compat::BitCast<std::uint32_t>(p.z), 8)});
}

bool ReplayFile::Write(const std::string& path, nlohmann::json document, std::string& error) {
  document["digest"] = Digest(document);
  // A replay holds the whole store: private to the user (0600), whatever the umask, and a file
  // that was there before is made private too.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    if (fd >= 0) ::close(fd);
    error = "cannot write the replay " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string text = document.dump() + '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    // write() may take only part of the text: after 4 of 10 bytes the next call starts at byte 4
    // and asks for 6. An interrupted call is repeated; any other failure leaves `done` short,
    // which is reported below.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // close() can report a write error that came late, so its result counts too.
  const bool closed = ::close(fd) == 0;
  if (done != text.size() || !closed) {
    error = "cannot write the replay " + path;
    return false;
  }
  return true;
}

std::optional<nlohmann::json> ReplayFile::Read(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the replay " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("format") ||
      !doc.contains("digest") || !doc["digest"].is_string()) {
    error = path + " is not a replay (not a JSON replay document)";
    return std::nullopt;
  }
  // Checked before the digest, so a replay of another format is named as such and not as a changed
  // file.
  if (!doc["format"].is_number_integer() || doc["format"].get<int>() != kFormat) {
    error = path + " is a replay of format " + doc["format"].dump() + "; this build reads format " +
            std::to_string(kFormat);
    return std::nullopt;
  }
  if (doc["digest"].get<std::string>() != Digest(doc)) {
    error =
        path + " was changed after it was recorded (its digest does not match); not replaying it";
    return std::nullopt;
  }
  const std::string build = doc.value("build", std::string{});
  if (build != BuildId()) {
    error = path + " was recorded by another build (" + build.substr(0, 12) + ", this is " +
            std::string(BuildId()).substr(0, 12) + "); not replaying it";
    return std::nullopt;
  }
  for (const char* member :
       {"seed", "options", "startTicks", "remote", "store", "events", "checkpoints", "final"}) {
    if (!doc.contains(member)) {
      error = path + " is not a complete replay: it has no \"" + std::string(member) + "\"";
      return std::nullopt;
    }
  }
  // The JSON parser keeps non-negative integers as unsigned, so a seed of -1 or 1.5 is refused
  // here.
  if (!doc["events"].is_array() || !doc["checkpoints"].is_array() || !doc["final"].is_object() ||
      !doc["seed"].is_number_unsigned() || !doc["startTicks"].is_number_integer()) {
    error = path + " is not a complete replay: a member has the wrong type";
    return std::nullopt;
  }
  // Checked for every input up front, because the player reads "f" and "do" without testing them
  // again.
  for (const nlohmann::json& e : doc["events"]) {
    if (!e.is_object() || !e.contains("f") || !e["f"].is_number_integer() || !e.contains("do") ||
        !e["do"].is_string()) {
      error = path + " is not a complete replay: an input has no frame or kind";
      return std::nullopt;
    }
  }
  return doc;
}

}  // namespace zv
