// The server's answers over real HTTP: what it serves and refuses, clear
// answers to malformed requests, who may ask (Host, Origin, JSON POSTs),
// wrong methods and ranges, the limits on a request's head and on the time
// to send it, bursts of events, the stream of changes, and a clean stop
// with pages still open.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

#include "gauges/controls/fuel_tank_switch.h"
#include "frame/host_ids.h"
#include "tests/support/module_files.h"
#include "tests/serve/raw_http.h"
#include "host/serve/server.h"

namespace panelhost::serve {
namespace {

namespace tank = velmar_tavrin::fuel_tank_switch;

// Each test calls start() to build a panel from the program directory and a server on a loopback
// port picked by the system, with run() on its own thread; the helpers below then send one request
// per fresh connection, and TearDown stops the server and joins its thread.
class ServerTest : public ::testing::Test {
 protected:
  // start() must come before any helper, since port_ stays 0 until bind returns. Limits default to
  // ServerLimits{}; tests pass designated fields, such as a lower event rate or a single stream,
  // to tighten one limit at a time.
  void start(ServerLimits limits = {}) {
    panel_ = std::make_unique<LivePanel>(LiveOptions{test_support::program_dir(), std::nullopt, 18.0});
    server_ = std::make_unique<Server>(*panel_, limits);
    // Port 0 lets the system choose a free port, which bind returns; host() and every exchange use
    // this number, so tests run side by side do not collide.
    port_ = server_->bind("127.0.0.1", 0);
    // run() blocks until stop(), so it needs its own thread; the lambda captures this, so the
    // fixture must outlive the thread, which TearDown's join ensures.
    running_ = std::thread([this] { server_->run(); });
  }
  // Copes with tests that never started a server (server_ null) and with tests that already
  // stopped and joined it themselves (running_ no longer joinable).
  void TearDown() override {
    if (server_) server_->stop();
    if (running_.joinable()) running_.join();
  }

  // The Host a browser on this machine sends for the server.
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  // Each call opens its own connection and sends Connection: close, and the answer is read by
  // Content-Length or to the connection's end, so no two helpers share a socket.
  raw_http::Answer get(const std::string& path) { return raw_http::exchange(port_, raw_http::request("GET", path, host())); }
  // The JSON Content-Type is sent on every post, because the origin test below shows the server
  // refuses POSTs without it; tests using this helper therefore reach the body checks.
  raw_http::Answer post(const std::string& path, const std::string& body) {
    return raw_http::exchange(port_,
                              raw_http::request("POST", path, host(), {{"Content-Type", "application/json"}}, body));
  }
  // Throws on a body that is not JSON, which fails the test loudly; checks that must cope with
  // non-JSON answers call parse with exceptions off instead.
  static nlohmann::json json(const raw_http::Answer& answer) { return nlohmann::json::parse(answer.body); }
  // Reads the pause flag from a fresh state request, so a refused request can be shown to have
  // left the panel as it was.
  bool paused() { return json(get("/api/state"))["paused"].get<bool>(); }

  // Declared before server_, so it is destroyed after it: the server built on the panel never
  // outlives it.
  std::unique_ptr<LivePanel> panel_;
  std::unique_ptr<Server> server_;
  // Must be joined before destruction, since destroying a joinable std::thread calls
  // std::terminate; TearDown sees to it.
  std::thread running_;
  int port_ = 0;
};

// Only the five paths listed with 200 are served; near misses and path climbs, plain or
// percent-encoded, get a 404 with a JSON error.
TEST_F(ServerTest, ServesThePageAndNothingElse) {
  start();
  struct Case {
    const char* path;
    int status;
    const char* type;
  };
  const Case cases[] = {
      {"/", 200, "text/html; charset=utf-8"},
      {"/page.js", 200, "text/javascript; charset=utf-8"},
      {"/page.css", 200, "text/css; charset=utf-8"},
      {"/api/state", 200, "application/json"},
      {"/api/picture.png", 200, "image/png"},
      {"/index.html", 404, "application/json"},
      {"/page.jsx", 404, "application/json"},
      {"/pageXjs", 404, "application/json"},
      {"/../../etc/passwd", 404, "application/json"},
      {"/%2e%2e/%2e%2e/etc/passwd", 404, "application/json"},
      {"/api/state/../../../etc/passwd", 404, "application/json"},
      {"/api/Velmar_Tavrin.gau", 404, "application/json"},
      {"/api/mouse", 405, "application/json"},  // POST only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto result = get(c.path);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.header("Content-Type"), c.type);
    // Refusals still carry a JSON body with an "error" key, matching the application/json type
    // checked just above.
    if (c.status != 200) {
      EXPECT_TRUE(json(result).contains("error")) << result.body;
    }
  }
  // A PNG file begins with one non-ASCII byte and then "PNG", so bytes 1 to 3 check the signature
  // without comparing that first byte.
  const auto picture = get("/api/picture.png");
  EXPECT_EQ(picture.body.substr(1, 3), "PNG");
}

TEST_F(ServerTest, BytesThatAreNotHttpAreRefusedAndTheServerCarriesOn) {
  start();
  struct Case {
    std::string bytes;
    const char* status;
  };
  // The NUL case uses the (pointer, 20) constructor so the NUL and the 14 bytes after it are kept;
  // built from the literal alone the string would stop at the NUL.
  const Case cases[] = {
      {"HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request"},
      {std::string("GET /\0/ HTTP/1.1\r\n\r\n", 20), "HTTP/1.1 400 Bad Request"},
      {"GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 414 URI Too Long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    // Only the status line is compared; with no answer the head is empty, find gives npos, substr
    // returns "" and the comparison fails.
    const std::string head = raw_http::exchange(port_, c.bytes).head;
    EXPECT_EQ(head.substr(0, head.find("\r\n")), c.status);
  }
  // A normal request after all three refusals shows the bad bytes did not stop the server.
  EXPECT_EQ(get("/api/state").status, 200);
}

TEST_F(ServerTest, StartingWhereItCannotSaysWhy) {
  start();
  // Returns the what() of a thrown std::exception, or "no error", so a call that wrongly succeeds
  // shows as a mismatch instead of ending the test.
  const auto message = [](auto attempt) {
    try {
      attempt();
    } catch (const std::exception& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // A second server on the same panel; binding it to the running server's port must fail because
  // the port is taken.
  Server other(*panel_);
  EXPECT_EQ(message([&] { other.bind("127.0.0.1", 70000); }), "port 70000 is not from 0 to 65535");
  EXPECT_EQ(message([&] { other.bind("127.0.0.1", port_); }),
            "cannot listen on 127.0.0.1 port " + std::to_string(port_) + " (in use, or not an address of this machine)");
  // Building a panel on a missing directory throws, and the message names the modules it looked
  // for.
  EXPECT_EQ(message([] { LivePanel panel(LiveOptions{"/nonexistent", std::nullopt, 18.0}); }),
            "no gauge module (Velmar_Tavrin.gau, quadrant.gau) in /nonexistent");
}

// A stop that comes before the listening has begun (a Ctrl-C at once) still
// ends run(): first when it comes before run() itself, then in the race with
// a run() just started, many times over.
TEST_F(ServerTest, AStopBeforeTheListeningBeginsStillEndsRun) {
  // The fixture's server is stopped and joined here, so TearDown later finds nothing to join.
  start();
  server_->stop();
  running_.join();
  // Fifty rounds race stop() on this thread against run() just started on another; if a stop
  // landing before the listening began were lost, run.join would wait forever.
  for (int attempt = 0; attempt < 50; ++attempt) {
    Server quick(*panel_);
    quick.bind("127.0.0.1", 0);
    std::thread run([&] { quick.run(); });
    quick.stop();
    run.join();
  }
  // Here stop() comes before run() on the same thread, so run() has to return at once or the test
  // blocks on this line.
  Server early(*panel_);
  early.bind("127.0.0.1", 0);
  early.stop();
  early.run();
}

TEST_F(ServerTest, MalformedRequestsGetAClearAnswerAndChangeNothing) {
  start();
  // A snapshot of the variables, compared at the end to show no refused request set anything.
  const std::string before = json(get("/api/state"))["variables"].dump();
  struct Case {
    const char* path;
    std::string body;
    int status;
    const char* says;  // part of the error
  };
  // 400 means the body's shape is wrong (not JSON, not an object, a key missing or given twice,
  // nesting too deep); 422 a well-formed value out of its range or type; 404 an unknown id; 413 a
  // body refused by size, here 40000 bytes.
  const Case cases[] = {
      {"/api/mouse", "", 400, "not valid JSON"},
      {"/api/mouse", "{\"x\": 1, \"y\": ", 400, "not valid JSON"},
      {"/api/mouse", "[1, 2]", 400, "not a JSON object"},
      {"/api/mouse", R"({"y": 1, "action": "press"})", 400, "no \"x\""},
      {"/api/mouse", R"({"x": "ten", "y": 1, "action": "press"})", 422, "whole number"},
      {"/api/mouse", R"({"x": 1.5, "y": 1, "action": "press"})", 422, "whole number"},
      {"/api/mouse", R"({"x": 1, "y": 99999999999, "action": "press"})", 422, "whole number"},
      {"/api/mouse", R"({"x": 1, "y": 1, "action": "kick"})", 422, "\"action\" must be"},
      {"/api/mouse", R"({"x": 1, "y": 2000000, "action": "press"})", 422, "far outside"},
      {"/api/mouse", R"({"x": -2147483648, "y": -2147483648, "action": "press"})", 422, "far outside"},
      {"/api/mouse", R"({"x": 1, "x": 5, "y": 1, "action": "press"})", 400, "$.x: the key is given twice"},
      {"/api/variable", R"({"id": 304, "value": 1, "value": 2})", 400, "$.value: the key is given twice"},
      {"/api/pause", R"({"paused": true, "paused": false})", 400, "given twice"},
      {"/api/variable", std::string(100, '[') + std::string(100, ']'), 400, "nested deeper"},
      {"/api/variable", R"({"id": 304, "value": "lots"})", 422, "not a number"},
      {"/api/variable", R"({"id": 304})", 400, "no \"value\""},
      {"/api/variable", R"({"id": -3, "value": 1})", 422, "\"id\" must be"},
      {"/api/variable", R"({"id": 123456, "value": 1})", 404, "unknown variable 123456"},
      {"/api/variable", R"({"id": 307, "value": 0.5})", 422, "integer-coded"},
      {"/api/window", R"({"id": 77})", 404, "no panel window with id 77"},
      {"/api/pause", R"({"paused": "yes"})", 422, "true or false"},
      {"/api/variable", std::string(40000, '['), 413, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body.substr(0, 60));
    const auto result = post(c.path, c.body);
    EXPECT_EQ(result.status, c.status);
    // Each refusal must parse as JSON and carry "error"; the ASSERT stops the case before indexing
    // a missing key.
    const auto answer = json(result);
    ASSERT_TRUE(answer.contains("error")) << result.body;
    EXPECT_NE(answer["error"].get<std::string>().find(c.says), std::string::npos) << answer["error"];
  }
  // Query strings follow the same split as bodies: a value that is not a number is 422, a missing
  // or repeated parameter 400.
  EXPECT_EQ(get("/api/hover?x=abc&y=1").status, 422);
  EXPECT_EQ(get("/api/hover?x=1").status, 400);
  EXPECT_EQ(get("/api/hover?x=1&y=2&x=3").status, 400);
  // Nothing was set, and the server still answers.
  EXPECT_EQ(json(get("/api/state"))["variables"].dump(), before);
}

// The selector is found by its reference in the state's gauges; its x and y give where it sits on
// the panel.
TEST_F(ServerTest, ClickOnTheSelectorGoesThroughAndOnNoGaugeIsSaidSo) {
  start();
  const auto state = json(get("/api/state"));
  nlohmann::json selector;
  for (const auto& gauge : state["gauges"])
    if (gauge["reference"] == "Velmar_Tavrin!Fuel Tank Switch") selector = gauge;
  ASSERT_FALSE(selector.is_null());
  // The selector's console starts closed: the page's window button opens it.
  const auto& console = state["windows"][selector["window"].get<std::size_t>()];
  // Opening the console's window must answer open true, since the click below depends on the gauge
  // being shown.
  EXPECT_EQ(json(post("/api/window", nlohmann::json{{"id", console["id"]}}.dump()))["open"], true);
  // 2 pixels inside the right area's corner, offset by the gauge's own position, so the press
  // lands within the area and not on its edge.
  const int x = selector["x"].get<int>() + tank::kRightArea.x + 2;
  const int y = selector["y"].get<int>() + tank::kRightArea.y + 2;
  const auto click = json(post("/api/mouse", nlohmann::json{{"x", x}, {"y", y}, {"action", "press"}}.dump()));
  EXPECT_EQ(click["handled"], true);
  // Exactly one key event must come back, and it must be the one for the right tank.
  ASSERT_EQ(click["key_events"].size(), 1u) << click;
  EXPECT_EQ(click["key_events"][0]["id"], tank::kRight.event);
  // The release completes the press; its answer is not checked.
  post("/api/mouse", nlohmann::json{{"x", x}, {"y", y}, {"action", "release"}}.dump());

  // No gauge lies at (-5, -5): the answer is a 200 with a message, not an error.
  const auto nothing = post("/api/mouse", R"({"x": -5, "y": -5, "action": "press"})");
  EXPECT_EQ(nothing.status, 200);
  EXPECT_EQ(json(nothing)["message"], "no gauge at (-5, -5)");
}

TEST_F(ServerTest, BurstOfEventsIsBoundedAndTheServerCarriesOn) {
  // The limits read as a burst of 50 events and then 200 a second; only the rate limiter should
  // refuse here.
  start({.events_per_second = 200.0, .event_burst = 50.0});
  const auto started = std::chrono::steady_clock::now();
  int taken = 0, refused = 0, other = 0;
  for (int i = 0; i < 2000; ++i) {
    const auto result = post("/api/variable", R"({"id": 304, "value": )" + std::to_string(i) + "}");
    if (result.status == 200) ++taken;
    else if (result.status == 429 && json(result)["error"].get<std::string>().find("too many events") == 0) ++refused;
    else ++other;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(other, 0);
  EXPECT_GT(refused, 0);
  // Worked example: if the 2000 posts took 3.0 s, at most 50 + 600 + 1 = 651 may be taken; the 1
  // covers the truncated seconds count.
  EXPECT_LE(taken, 50 + static_cast<int>(200.0 * seconds) + 1);
  // Still answering, and the state is whole: the last value taken is set.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The 50 ms pause before lets 200 × 0.05 = 10 events' allowance come back, so this set must be
  // taken; 7.25 is not whole, so the check shows the value stored as sent.
  const auto set = post("/api/variable", R"({"id": 304, "value": 7.25})");
  ASSERT_EQ(set.status, 200);
  const auto state = json(get("/api/state"));
  // If no variable has this id the loop checks nothing and the test still passes on the earlier
  // assertions.
  for (const auto& variable : state["variables"])
    if (variable["id"] == hostvar::fuel_left) {
      EXPECT_EQ(variable["value"], 7.25);
    }
}

TEST_F(ServerTest, StreamSendsTheWholePictureThenChangesAndStopEndsOpenStreams) {
  // One stream allowed, so the second page below is refused while this one is open.
  start({.streams = 1});
  std::atomic<int> updates{0};
  std::atomic<bool> whole_first{false};
  std::string type;
  // The page reads a chunked event stream: events end at a blank line, and only those starting
  // "event: update" with a data line are counted.
  std::thread page([&] {
    const int fd = raw_http::connect_to(port_, 30);
    raw_http::send_all(fd, raw_http::request("GET", "/events", host()));
    raw_http::Reader reader(fd);
    if (const auto head = reader.head()) type = head->header("Content-Type");
    std::string received;
    // chunk() gives nothing at the final zero-length chunk or when the connection ends, which is
    // how this loop ends after stop().
    while (const auto chunk = reader.chunk()) {
      received += *chunk;
      std::size_t end;
      // An event can be split across chunks, so text is kept in received until its blank line
      // arrives.
      while ((end = received.find("\n\n")) != std::string::npos) {
        const std::string event = received.substr(0, end);
        received.erase(0, end + 2);
        const auto data_at = event.find("data: ");
        if (event.rfind("event: update", 0) != 0 || data_at == std::string::npos) continue;
        const auto update = nlohmann::json::parse(event.substr(data_at + 6));
        // The post-increment returns the old count, so only the first update sets whole_first.
        if (updates++ == 0) whole_first = update.contains("whole");
      }
    }
    close(fd);
  });
  // Polls up to 200 times at 25 ms, about 5 s, and returns the last check, so a slow server fails
  // instead of hanging.
  const auto wait_for = [&](auto done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return done();
  };
  ASSERT_TRUE(wait_for([&] { return updates.load() >= 1; }));
  EXPECT_TRUE(whole_first);
  EXPECT_EQ(type, "text/event-stream");

  // One page at a time here: a second is told so.
  const auto second = get("/events");
  EXPECT_EQ(second.status, 503);
  EXPECT_NE(json(second)["error"].get<std::string>().find("too many pages"), std::string::npos);

  // The count before a change; the change must bring at least one more update.
  const int seen = updates;
  post("/api/variable", R"({"id": 304, "value": 150})");
  EXPECT_TRUE(wait_for([&] { return updates.load() > seen; }));

  // stop() must end the open stream: page.join returns only once the reader sees the stream's end,
  // all within 5 s.
  const auto stop_started = std::chrono::steady_clock::now();
  server_->stop();
  running_.join();
  page.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stop_started, std::chrono::seconds(5));
}

// Only the server's own page drives the panel: a request naming another
// host (a DNS-rebinding page) is refused whatever it asks, and so is a
// request from another page's origin; a POST must say it carries JSON,
// which no foreign page can send without a preflight the server never
// grants.
TEST_F(ServerTest, RequestsFromOtherHostsAndOriginsAreRefused) {
  start();
  const std::string own = host();
  const std::string port = std::to_string(port_);
  using Headers = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    std::string host;  // empty: no Host header
    Headers headers;   // after Host
    int status;
    const char* says;  // part of the error; nullptr for a 200
  };
  const Headers json_type = {{"Content-Type", "application/json"}};
  // Puts the JSON type first, then the extras; in the two-Hosts case request() has already written
  // one Host, so the extra makes a second.
  const auto with = [&](Headers extra) {
    Headers headers = json_type;
    headers.insert(headers.end(), extra.begin(), extra.end());
    return headers;
  };
  // An empty host makes request() leave out Host, which is 400; a single space sends an empty
  // value, which is 403. The last four cases keep the Host but change the Content-Type, which must
  // be JSON, parameters allowed and case ignored.
  const Case cases[] = {
      {"the server's own address", own, json_type, 200, nullptr},
      {"localhost", "localhost:" + port, json_type, 200, nullptr},
      {"localhost in capitals", "LOCALHOST:" + port, json_type, 200, nullptr},
      {"the IPv6 loopback", "[::1]:" + port, json_type, 200, nullptr},
      {"the page's own origin", own, with({{"Origin", "http://" + own}}), 200, nullptr},
      {"JSON with its charset", own, {{"Content-Type", "Application/JSON; charset=utf-8"}}, 200, nullptr},
      {"a rebinding name", "rebind.attacker.example:" + port, json_type, 403, "Host"},
      {"a name ending like ours", "evil127.0.0.1:" + port, json_type, 403, "Host"},
      {"another port", "127.0.0.1:" + std::to_string(port_ + 1), json_type, 403, "Host"},
      {"no port", "127.0.0.1", json_type, 403, "Host"},
      {"an empty Host", " ", json_type, 403, "Host"},
      {"no Host at all", "", json_type, 400, "Host"},
      {"two Hosts", own, with({{"Host", "rebind.attacker.example:" + port}}), 400, "Host"},
      {"a foreign origin", own, with({{"Origin", "http://attacker.example"}}), 403, "Origin"},
      {"our address on another port", own, with({{"Origin", "http://127.0.0.1:" + std::to_string(port_ + 1)}}), 403,
       "Origin"},
      {"https for http", own, with({{"Origin", "https://" + own}}), 403, "Origin"},
      {"an opaque origin", own, with({{"Origin", "null"}}), 403, "Origin"},
      {"a plain-text POST", own, {{"Content-Type", "text/plain"}}, 415, "application/json"},
      {"a form POST", own, {{"Content-Type", "application/x-www-form-urlencoded"}}, 415, "application/json"},
      {"JSON look-alike", own, {{"Content-Type", "application/jsonp"}}, 415, "application/json"},
      {"no Content-Type", own, {}, 415, "application/json"},
  };
  // Each case posts pause true; one that went through is undone at once, so the next case starts
  // unpaused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A state-changing request, undone after each that went through.
    const auto answer =
        raw_http::exchange(port_, raw_http::request("POST", "/api/pause", c.host, c.headers, R"({"paused": true})"));
    EXPECT_EQ(answer.status, c.status) << answer.body;
    EXPECT_EQ(answer.header("Content-Type"), "application/json");
    // Parsing without exceptions gives a discarded value for a body that is not JSON, so
    // contains() is false and the assertion prints the body.
    const auto body = nlohmann::json::parse(answer.body, nullptr, false);
    if (c.says) {
      ASSERT_TRUE(body.contains("error")) << answer.body;
      EXPECT_NE(body["error"].get<std::string>().find(c.says), std::string::npos) << body["error"];
      // Since every accepted case was undone, a paused panel here can only come from this refusal.
      EXPECT_FALSE(paused()) << "a refused request changed the panel";
    } else {
      EXPECT_EQ(body, nlohmann::json({{"paused", true}}));
      EXPECT_TRUE(paused());
      // ASSERT so that a failed undo stops the loop instead of making later refusals look as if
      // they changed the panel.
      ASSERT_EQ(post("/api/pause", R"({"paused": false})").status, 200);
    }
  }
  // What a rebinding page would read: the panel's state, its modules' paths.
  for (const char* path : {"/api/state", "/", "/events", "/api/picture.png", "/api/hover?x=1&y=1"}) {
    SCOPED_TRACE(path);
    // Reads are refused too with a foreign Host, and the body must not leak a module file name
    // ending in .gau.
    const auto answer = raw_http::exchange(port_, raw_http::request("GET", path, "rebind.attacker.example:" + port));
    EXPECT_EQ(answer.status, 403);
    EXPECT_EQ(answer.body.find(".gau"), std::string::npos);
  }
}

// The address the server was told to listen on names it too.
TEST(ServerBoundElsewhere, TheBoundAddressIsItsOwnHost) {
  LivePanel panel(LiveOptions{test_support::program_dir(), std::nullopt, 18.0});
  Server server(panel);
  const int port = server.bind("127.0.0.2", 0);
  std::thread running([&] { server.run(); });
  const auto status = [&](const std::string& host) {
    const int fd = raw_http::connect_to(port, 10, "127.0.0.2");
    raw_http::send_all(fd, raw_http::request("GET", "/api/state", host));
    const int answer = raw_http::read_answer(fd).status;
    close(fd);
    return answer;
  };
  EXPECT_EQ(status("127.0.0.2:" + std::to_string(port)), 200);
  EXPECT_EQ(status("127.0.0.3:" + std::to_string(port)), 403);
  server.stop();
  running.join();
}

// What names the server, by where it listens: the rule behind the Host and
// Origin checks, address by address.
TEST(OwnAddress, TheServerIsNamedOnlyByItsOwnAddressesAndPort) {
  struct Case {
    const char* listening;
    int port;
    const char* host;
    bool own;
  };
  // A loopback listener answers to its address, localhost and ::1 in any spelling; a port with a
  // leading zero, empty or doubled, an IPv4-mapped address, a trailing dot and an unbracketed IPv6
  // address are refused. Port 80 may be left out; the wildcard listeners take any address literal
  // with the right port but no name.
  const Case cases[] = {
      {"127.0.0.1", 8018, "127.0.0.1:8018", true},
      {"127.0.0.1", 8018, "localhost:8018", true},
      {"127.0.0.1", 8018, "[::1]:8018", true},
      {"127.0.0.1", 8018, "[0:0:0:0:0:0:0:1]:8018", true},
      {"127.0.0.1", 8018, "127.0.0.1:08018", false},
      {"127.0.0.1", 8018, "127.0.0.1:", false},
      {"127.0.0.1", 8018, "127.0.0.1:8018:8018", false},
      {"127.0.0.1", 8018, "[::ffff:127.0.0.1]:8018", false},
      {"127.0.0.1", 8018, "127.0.0.2:8018", false},
      {"127.0.0.1", 8018, "localhost.:8018", false},
      {"127.0.0.1", 8018, "::1:8018", false},
      {"127.0.0.1", 8018, "[::1:8018", false},
      {"127.0.0.1", 80, "127.0.0.1", true},
      {"127.0.0.1", 80, "localhost", true},
      {"::1", 8018, "[::1]:8018", true},
      {"[::1]", 8018, "[::1]:8018", true},
      {"localhost", 8018, "localhost:8018", true},
      {"panel.example", 8018, "PANEL.example:8018", true},
      {"panel.example", 8018, "other.example:8018", false},
      {"192.168.1.20", 8018, "192.168.1.20:8018", true},
      {"192.168.1.20", 8018, "192.168.1.21:8018", false},
      {"0.0.0.0", 8018, "192.168.1.20:8018", true},
      {"0.0.0.0", 8018, "[fe80::1]:8018", true},
      {"0.0.0.0", 8018, "rebind.attacker.example:8018", false},
      {"::", 8018, "10.0.0.5:8018", true},
      {"::", 8018, "10.0.0.5:8019", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.listening) + " " + std::to_string(c.port) + ": " + c.host);
    const OwnAddress address(c.listening, c.port);
    EXPECT_EQ(address.host(c.host), c.own);
    // Each host is also checked as an http origin, with the same expected answer.
    EXPECT_EQ(address.origin(std::string("http://") + c.host), c.own);
  }
  const OwnAddress local("127.0.0.1", 8018);
  // Refused origins: the wrong scheme, a trailing path, a user part, the opaque "null", an empty
  // text, a scheme with no host, and a host with no scheme.
  for (const char* origin : {"https://127.0.0.1:8018", "http://127.0.0.1:8018/", "http://user@127.0.0.1:8018", "null",
                             "", "http://", "127.0.0.1:8018"}) {
    SCOPED_TRACE(origin);
    EXPECT_FALSE(local.origin(origin));
  }
  // Scheme and host are compared ignoring case.
  EXPECT_TRUE(local.origin("HTTP://LocalHost:8018"));
}

// Every known path answers a method it does not take with 405 and the
// methods it does take; Range is not for the API (the answer is whole).
TEST_F(ServerTest, WrongMethodsGet405AndRangesAreIgnored) {
  start();
  struct Case {
    const char* method;
    const char* path;
    int status;
    const char* allow;
  };
  // Paths served to GET also take HEAD; unknown paths get 404 and no Allow, which header() reports
  // as "".
  const Case cases[] = {
      {"PUT", "/api/state", 405, "GET, HEAD"},     {"DELETE", "/api/state", 405, "GET, HEAD"},
      {"PATCH", "/api/variable", 405, "POST"},     {"OPTIONS", "/api/mouse", 405, "POST"},
      {"GET", "/api/mouse", 405, "POST"},          {"GET", "/api/step", 405, "POST"},
      {"POST", "/api/state", 405, "GET, HEAD"},    {"POST", "/", 405, "GET, HEAD"},
      {"DELETE", "/events", 405, "GET, HEAD"},     {"BREW", "/page.js", 405, "GET, HEAD"},
      {"PUT", "/nowhere", 404, ""},                {"OPTIONS", "/api/nowhere", 404, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    const auto answer = raw_http::exchange(port_, raw_http::request(c.method, c.path, host()));
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.header("Allow"), c.allow);
    const auto body = nlohmann::json::parse(answer.body, nullptr, false);
    ASSERT_TRUE(body.contains("error")) << answer.body;
    if (c.status == 405) {
      // The 405 error repeats the method and path and lists the same methods as the Allow header.
      EXPECT_EQ(body["error"], std::string(c.method) + " is not answered at " + c.path + ": use " + c.allow);
    }
  }
  // Whole, overlong, suffix, reversed and non-byte ranges alike get a 200 with the full state.
  for (const char* range : {"bytes=0-10", "bytes=999999999-", "bytes=-5", "bytes=5-1", "lines=1-2"}) {
    SCOPED_TRACE(range);
    const auto answer = raw_http::exchange(port_, raw_http::request("GET", "/api/state", host(), {{"Range", range}}));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.header("Content-Type"), "application/json");
    EXPECT_TRUE(nlohmann::json::parse(answer.body, nullptr, false).contains("gauges"));
  }
}

// A request's head is bounded in size and in the number of its fields:
// beyond either the answer is 431, and the server carries on.
TEST_F(ServerTest, RequestHeadsBeyondTheLimitsGet431) {
  start();
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // Builds count fields named X-Field-i; fields(10, 4000) makes 10 lines of 9 + 2 + 4000 + 2 =
  // 4013 bytes, about 40 KB, while fields(40, 20) makes 40 lines of 33 bytes, about 1.3 KB.
  const auto fields = [](std::size_t count, std::size_t value_bytes) {
    Headers headers;
    for (std::size_t i = 0; i < count; ++i) headers.emplace_back("X-Field-" + std::to_string(i), std::string(value_bytes, 'v'));
    return headers;
  };
  struct Case {
    const char* what;
    Headers headers;
    int status;
  };
  const Case cases[] = {
      {"a browser's share of fields", fields(40, 20), 200},
      {"too many fields", fields(2000, 1), 431},
      {"a hundred thousand fields", fields(100000, 1), 431},
      {"one field too long", fields(1, 20000), 431},
      {"many long fields", fields(10, 4000), 431},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = raw_http::exchange(port_, raw_http::request("GET", "/api/state", host(), c.headers));
    EXPECT_EQ(answer.status, c.status);
    if (c.status != 200) {
      const auto body = nlohmann::json::parse(answer.body, nullptr, false);
      ASSERT_TRUE(body.contains("error")) << answer.body;
      // The error must mention fields, whether the count or the size was exceeded.
      EXPECT_NE(body["error"].get<std::string>().find("fields"), std::string::npos) << body["error"];
    }
  }
  EXPECT_EQ(get("/api/state").status, 200);
}

// A connection that has not sent a whole request within two seconds is
// closed, however it trickles its bytes, and meanwhile others are served.
TEST_F(ServerTest, ConnectionsThatDoNotSendAWholeRequestInTimeAreClosed) {
  start();
  struct Case {
    const char* what;
    std::string first;     // sent at once
    std::string trickle;   // then one byte every 100 ms, for up to 6 s
  };
  // A request line and Host but no blank line, so the head never ends.
  const std::string head = "GET /api/state HTTP/1.1\r\nHost: " + host() + "\r\n";
  const Case cases[] = {
      {"silent", "", ""},
      {"half a request line", "GET /api/st", ""},
      {"a head without its end", head, ""},
      {"a header line now and then", head, std::string(60, 'x')},
      {"a body shorter than its length",
       "POST /api/step HTTP/1.1\r\nHost: " + host() + "\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{",
       ""},
  };
  std::vector<std::thread> clients;
  // -1 marks a connection not closed within the 6 s of tries, which fails the lower bound below.
  std::vector<double> closed_after(std::size(cases), -1.0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    clients.emplace_back([&, i] {
      const Case& c = cases[i];
      const int fd = raw_http::connect_to(port_);
      const auto started = std::chrono::steady_clock::now();
      raw_http::send_all(fd, c.first);
      bool closed = false;
      // Up to 60 rounds of 100 ms, 6 s in all; trickling cases send one byte after each wait, and
      // a failed send also counts as closed.
      for (std::size_t k = 0; !closed && k < 60; ++k) {
        closed = raw_http::closed_within(fd, std::chrono::milliseconds(100));
        if (!closed && !c.trickle.empty()) closed = !raw_http::send_all(fd, c.trickle.substr(k, 1));
      }
      if (closed) closed_after[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      close(fd);
    });
  }
  // Served meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(raw_http::exchange(port_, raw_http::request("GET", "/api/state", host())).status, 200);
  for (std::thread& client : clients) client.join();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    // Between 1.5 and 4 s, timed from just after the connection opened: the two-second limit with
    // room for scheduling, and trickled bytes must not extend it.
    EXPECT_GE(closed_after[i], 1.5);
    EXPECT_LE(closed_after[i], 4.0);
  }
}

}  // namespace
}  // namespace panelhost::serve
