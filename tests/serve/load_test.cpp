// The server under a bounded load on the loopback: idle connections that
// never finish their request, slow ones that send a header line now and
// then, and open pages' event streams, all kept up for a few seconds while
// real requests come from clients beside them. The delay each real request
// sees is measured and printed; the slowest stays under a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "frame/host_ids.h"
#include "tests/support/module_files.h"
#include "tests/serve/raw_http.h"
#include "host/serve/server.h"

namespace panelhost::serve {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kLoadTime = std::chrono::seconds(4);
constexpr int kIdle = 12;     // half-sent requests, never finished
constexpr int kSlow = 8;      // a header line every 300 ms
constexpr int kStreams = 4;   // pages open
constexpr int kClients = 3;   // real requests, one after another each, at a busy page's pace
constexpr int kMaxRequestsPerClient = 200;
constexpr auto kPace = std::chrono::milliseconds(20);

TEST(ServerLoad, RealRequestsAreServedBesideIdleSlowAndStreamingConnections) {
  LivePanel panel(LiveOptions{test_support::program_dir(), std::nullopt, 18.0});
  Server server(panel);
  const int port = server.bind("127.0.0.1", 0);
  std::thread running([&] { server.run(); });
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string half = "GET /api/state HTTP/1.1\r\nHost: " + host + "\r\n";

  std::atomic<bool> loading{true};
  std::atomic<int> stream_bytes{0};
  std::vector<std::thread> load;
  // Idle and slow connections, each opened again as soon as the server
  // closes it, so the pressure lasts the whole time.
  for (int i = 0; i < kIdle + kSlow; ++i) {
    const bool slow = i >= kIdle;
    load.emplace_back([&, slow] {
      while (loading) {
        const int fd = raw_http::connect_to(port);
        if (fd < 0) continue;
        raw_http::send_all(fd, half);
        for (int line = 0; loading; ++line) {
          if (raw_http::closed_within(fd, milliseconds(300))) break;
          if (slow && !raw_http::send_all(fd, "X-Slow-" + std::to_string(line) + ": 1\r\n")) break;
        }
        close(fd);
      }
    });
  }
  for (int i = 0; i < kStreams; ++i) {
    load.emplace_back([&] {
      const int fd = raw_http::connect_to(port, 1);
      raw_http::send_all(fd, raw_http::request("GET", "/events", host));
      char buffer[65536];
      while (loading) {
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got == 0) break;
        if (got > 0) stream_bytes += static_cast<int>(got);
      }
      close(fd);
    });
  }
  std::this_thread::sleep_for(milliseconds(300));  // all of them open

  // Real requests: the page's reads and writes, on fresh connections.
  const std::string requests[] = {
      raw_http::request("GET", "/api/state", host),
      raw_http::request("POST", "/api/variable", host, {{"Content-Type", "application/json"}},
                        R"({"id": 304, "value": 150})"),
      raw_http::request("GET", "/api/hover?x=10&y=10", host),
      raw_http::request("GET", "/page.js", host),
  };
  std::vector<std::vector<double>> delays(kClients);
  std::atomic<int> failed{0};
  std::vector<std::thread> clients;
  const auto end = Clock::now() + kLoadTime;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      for (int n = 0; n < kMaxRequestsPerClient && Clock::now() < end; ++n) {
        const auto started = Clock::now();
        const auto answer = raw_http::exchange(port, requests[static_cast<std::size_t>(n + c) % std::size(requests)]);
        delays[static_cast<std::size_t>(c)].push_back(std::chrono::duration<double>(Clock::now() - started).count());
        if (answer.status != 200) ++failed;
        std::this_thread::sleep_for(kPace);
      }
    });
  }
  for (std::thread& client : clients) client.join();
  loading = false;
  for (std::thread& thread : load) thread.join();
  server.stop();
  running.join();

  std::vector<double> all;
  for (const auto& client : delays) all.insert(all.end(), client.begin(), client.end());
  std::sort(all.begin(), all.end());
  ASSERT_FALSE(all.empty());
  const double median = all[all.size() / 2];
  const double p99 = all[all.size() * 99 / 100];
  const double slowest = all.back();
  std::printf("load: %zu real requests in %.1f s beside %d idle, %d slow and %d streaming connections: "
              "delay median %.1f ms, 99th percentile %.1f ms, slowest %.1f ms\n",
              all.size(), std::chrono::duration<double>(kLoadTime).count(), kIdle, kSlow, kStreams, median * 1000.0,
              p99 * 1000.0, slowest * 1000.0);
  EXPECT_EQ(failed, 0);
  EXPECT_LT(slowest, 1.0) << "a real request waited a second or more";
  EXPECT_GT(stream_bytes, 0) << "the open pages heard nothing";
}

}  // namespace
}  // namespace panelhost::serve
