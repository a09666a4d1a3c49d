/*
 * Spreads jobs over forked processes and gathers their JSON results. The parent fills the free
 * slots, then blocks until one child ends, reads that child's file, deletes it and refills the
 * slot. A child reports only through its exit code and the file named after its job index, so both
 * sides must build the path with ResultPath. Children may finish in any order; the index kept
 * beside each pid puts the result in its place.
 */
#include "tools/WorkerPool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>

namespace zv {

namespace {

std::filesystem::path ResultPath(const std::filesystem::path& scratch, int index) {
  return scratch / ("job-" + std::to_string(index) + ".json");
}

/// The child's whole life: run the job, write its result, leave without the parent's exit
/// handlers.
[[noreturn]] void RunChild(const WorkerPool::Job& job, int index,
                           const std::filesystem::path& out) {
  int code = 0;
  try {
    const nlohmann::json result = job(index);
    std::ofstream file(out, std::ios::trunc);
    file << result.dump();
    // Closing flushes the last bytes, so the stream is tested only afterwards; a failed open or
    // write then gives code 3 instead of a cut-off file reported as success.
    file.close();
    code = file ? 0 : 3;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "job %d failed: %s\n", index, e.what());
    code = 4;
  }
  // `_exit` skips the stdio flush, so buffered output would be lost without this.
  std::fflush(nullptr);
  ::_exit(code);
}

}  // namespace

std::vector<std::optional<nlohmann::json>> WorkerPool::Run(int count, int workers, const Job& job,
                                                           const std::filesystem::path& scratch,
                                                           std::vector<std::string>& failures) {
  std::vector<std::optional<nlohmann::json>> results(static_cast<std::size_t>(std::max(count, 0)));
  std::filesystem::create_directories(scratch);
  std::map<pid_t, int> running;
  int next = 0;
  const int limit = std::max(workers, 1);
  // Text still buffered at the fork would be copied into each child and printed again by its own
  // flush.
  std::fflush(nullptr);
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < limit) {
      const pid_t pid = ::fork();
      if (pid == 0) RunChild(job, next, ResultPath(scratch, next));
      if (pid < 0) {
        failures.push_back("job " + std::to_string(next) +
                           ": cannot start a process: " + std::strerror(errno));
        ++next;
        continue;
      }
      running[pid] = next++;
    }
    // Reached when no process could be started for the jobs left; there is nothing to wait for.
    if (running.empty()) break;
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const auto it = running.find(done);
    // waitpid(-1) also reaps children this loop did not start; those are skipped.
    if (it == running.end()) continue;
    const int index = it->second;
    running.erase(it);
    const std::filesystem::path out = ResultPath(scratch, index);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      std::ifstream file(out);
      std::ostringstream text;
      text << file.rdbuf();
      // With exceptions off, bad text gives a discarded value, which costs one job its result and
      // not the whole run.
      nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
      if (parsed.is_discarded()) {
        failures.push_back("job " + std::to_string(index) + ": its result is not readable");
      } else {
        results[static_cast<std::size_t>(index)] = std::move(parsed);
      }
    } else if (WIFSIGNALED(status)) {
      failures.push_back("job " + std::to_string(index) + ": its process died of signal " +
                         std::to_string(WTERMSIG(status)));
    } else {
      failures.push_back("job " + std::to_string(index) + ": its process exited with " +
                         std::to_string(WEXITSTATUS(status)));
    }
    std::error_code ec;
    std::filesystem::remove(out, ec);
  }
  std::error_code ec;
  // Removes the directory only if it is empty; an error here is ignored and the results still
  // count.
  std::filesystem::remove(scratch, ec);
  return results;
}

}  // namespace zv
