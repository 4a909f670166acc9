#include "host/serve/server.h"

// Asio's coroutine header uses std::exchange without including <utility>.
#include <utility>

// GCC's optimiser sees a null dereference in Asio's scheduler that cannot
// happen (an operation queue it has just found not empty).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace panelhost::serve {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

class Connection;

// How long a connection closing after its answer may take to send the rest
// of what it had begun, so that the answer is not lost to a reset.
constexpr auto kLinger = std::chrono::seconds(1);
// A stream with nothing new says it is still there this often.
constexpr auto kStreamQuiet = std::chrono::milliseconds(500);

}  // namespace

struct Server::Impl {
  Impl(LivePanel& live, ServerLimits server_limits)
      : panel(live), limits(server_limits), handler(live, server_limits) {}

  void accept();
  void shutdown();
  void watch_streams();

  LivePanel& panel;
  ServerLimits limits;
  RequestHandler handler;
  std::atomic<bool> stopping{false};
  std::atomic<std::size_t> connections_open{0};

  // Touched by the I/O thread only.
  std::list<std::weak_ptr<Connection>> connections;
  std::size_t streams_open = 0;

  // The streams whose events the watcher makes, kept open by this list
  // until they close.
  std::mutex streams_mutex;
  std::vector<std::shared_ptr<Connection>> streams;

  net::io_context io{1};
  tcp::acceptor acceptor{io};
  net::steady_timer accept_pause{io};
  // Last, so it is joined before what its jobs use goes.
  net::thread_pool workers{std::max<std::size_t>(1, limits.workers)};
};

namespace {

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Server::Impl& server, tcp::socket socket) : server_(&server), stream_(std::move(socket)) {
    ++server_->connections_open;
  }
  ~Connection() { --server_->connections_open; }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // On the I/O thread, as everything below but the stream's cursor.
  void start() { read_request(); }
  void refuse_at_once(int status, const std::string& message) { refuse(status, message); }

  bool closed() const { return closed_; }

  void close() {
    if (closed_) return;
    closed_ = true;
    if (streaming_) --server_->streams_open;
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  // The stream's next event, made by whoever holds `busy` (the watcher, or
  // the worker that makes the first): the cursor is theirs meanwhile.
  std::atomic<bool> busy{true};
  StreamCursor cursor;
  Clock::time_point last_sent = Clock::now();

  // Sends one event of the stream and frees `busy` once it is written.
  void send_event(std::string text) {
    if (closed_) return;
    auto data = std::make_shared<std::string>(std::move(text));
    stream_.expires_after(server_->limits.write_time);
    net::async_write(stream_, http::make_chunk(net::buffer(*data)),
                     [self = shared_from_this(), data](beast::error_code error, std::size_t) {
                       if (error) return self->close();
                       self->stream_.expires_never();
                       self->busy = false;
                     });
  }

 private:
  void read_request() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_->limits.head_bytes));
    parser_->body_limit(server_->limits.body_bytes);
    stream_.expires_after(server_->limits.request_time);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_read(error); });
  }

  void on_read(beast::error_code error) {
    if (closed_ || server_->stopping) return;
    if (error == http::error::header_limit) {
      // Over the limit before the request line ended: the target is too long.
      const auto data = buffer_.cdata();
      const std::string_view text(static_cast<const char*>(data.data()), data.size());
      if (text.find('\n') == std::string_view::npos)
        return refuse(414, fmt::format("the request line is too long: at most {} bytes", server_->limits.head_bytes));
      return refuse(431, fmt::format("the request's header fields are too large: at most {} bytes in all",
                                     server_->limits.head_bytes));
    }
    if (error == http::error::body_limit)
      return refuse(413, fmt::format("the request body is too large: at most {} bytes", server_->limits.body_bytes));
    if (error == http::error::end_of_stream || error == beast::error::timeout || error == net::error::operation_aborted ||
        error == net::error::connection_reset || error == net::error::eof || error == http::error::partial_message)
      return close();
    if (error) return refuse(400, fmt::format("malformed request: {}", error.message()));

    const auto& message = parser_->get();
    const auto fields = static_cast<std::size_t>(std::distance(message.begin(), message.end()));
    if (fields > server_->limits.header_fields)
      return refuse(431, fmt::format("the request has {} header fields; at most {} are taken", fields,
                                     server_->limits.header_fields));
    HttpRequest request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    request.fields.reserve(fields);
    for (const auto& field : message) request.fields.emplace_back(field.name_string(), field.value());
    request.body = std::move(parser_->get().body());
    const bool keep_alive = message.keep_alive();
    const bool head = request.method == "HEAD";
    const unsigned version = message.version();
    parser_.reset();
    stream_.expires_never();

    net::post(server_->workers, [self = shared_from_this(), request = std::move(request), keep_alive, head,
                                 version]() mutable {
      HttpResponse response = self->server_->handler.handle(request);
      net::post(self->server_->io, [self, response = std::move(response), keep_alive, head, version]() mutable {
        self->respond(std::move(response), keep_alive, head, version);
      });
    });
  }

  void respond(HttpResponse response, bool keep_alive, bool head, unsigned version) {
    if (closed_ || server_->stopping) return;
    if (response.event_stream) {
      if (server_->streams_open >= server_->limits.streams) {
        response = error_response(503, fmt::format("too many pages open: at most {} at once", server_->limits.streams));
        response.fields.emplace_back("Cache-Control", "no-store");
      } else {
        return start_stream(std::move(response), version);
      }
    }
    auto answer = std::make_shared<http::response<http::string_body>>();
    answer->version(version);
    answer->result(static_cast<unsigned>(response.status));
    answer->set(http::field::content_type, response.content_type);
    for (const auto& [name, value] : response.fields) answer->insert(name, value);
    if (head) {
      answer->content_length(response.body.size());
    } else {
      answer->body() = std::move(response.body);
      answer->prepare_payload();
    }
    answer->keep_alive(keep_alive);
    stream_.expires_after(server_->limits.write_time);
    http::async_write(stream_, *answer, [self = shared_from_this(), answer, keep_alive](beast::error_code error, std::size_t) {
      if (error) return self->close();
      if (keep_alive) return self->read_request();
      self->linger();
    });
  }

  // Answers and closes: for a request that could not be read whole.
  void refuse(int status, const std::string& message) {
    HttpResponse response = error_response(status, message);
    response.fields.emplace_back("Cache-Control", "no-store");
    respond(std::move(response), false, false, 11);
  }

  // Closes after an answer: no more is sent, and what the client still
  // sends is read and dropped for a moment, so that closing with its bytes
  // unread does not reset the connection before it has read the answer.
  void linger() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLinger);
    drain();
  }

  void drain() {
    stream_.async_read_some(net::buffer(drained_), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->close();
      self->drain();
    });
  }

  void start_stream(HttpResponse response, unsigned version) {
    ++server_->streams_open;
    streaming_ = true;
    struct Head {
      http::response<http::empty_body> message;
      http::response_serializer<http::empty_body> serializer{message};
    };
    auto head = std::make_shared<Head>();
    head->message.version(version);
    head->message.result(http::status::ok);
    head->message.set(http::field::content_type, response.content_type);
    for (const auto& [name, value] : response.fields) head->message.insert(name, value);
    head->message.chunked(true);
    stream_.expires_after(server_->limits.write_time);
    http::async_write_header(stream_, head->serializer, [self = shared_from_this(), head](beast::error_code error, std::size_t) {
      if (error) return self->close();
      self->stream_.expires_never();
      {
        std::lock_guard lock(self->server_->streams_mutex);
        self->server_->streams.push_back(self);
      }
      // A page that goes away is heard as the end of what it sends.
      self->drain();
      // The first event, the whole picture, at once; the watcher sends the rest.
      net::post(self->server_->workers, [self] {
        const auto update = self->server_->panel.changes_since(self->cursor, std::chrono::milliseconds(0));
        if (!update) {
          self->busy = false;
          return;
        }
        std::string text = "event: update\ndata: " +
                           update->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
        self->last_sent = Clock::now();
        net::post(self->server_->io, [self, text = std::move(text)]() mutable { self->send_event(std::move(text)); });
      });
    });
  }

  Server::Impl* server_;  // outlives every connection: they go with its I/O
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::array<char, 4096> drained_{};
  std::atomic<bool> closed_{false};
  bool streaming_ = false;
};

}  // namespace

void Server::Impl::accept() {
  acceptor.async_accept([self = this](beast::error_code error, tcp::socket socket) {
    if (self->stopping || error == net::error::operation_aborted) return;
    if (error) {
      // Out of descriptors, most likely: wait a moment rather than spin.
      self->accept_pause.expires_after(std::chrono::milliseconds(50));
      self->accept_pause.async_wait([self](beast::error_code wait_error) {
        if (!wait_error) self->accept();
      });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    self->connections.remove_if([](const std::weak_ptr<Connection>& c) { return c.expired(); });
    const bool over = self->connections_open >= self->limits.connections;
    auto connection = std::make_shared<Connection>(*self, std::move(socket));
    self->connections.push_back(connection);
    if (over)
      connection->refuse_at_once(503, fmt::format("too many connections: at most {} at once", self->limits.connections));
    else
      connection->start();
    self->accept();
  });
}

// On the I/O thread: no more connections, every open one closed, and the
// thread's run ends.
void Server::Impl::shutdown() {
  beast::error_code ignored;
  acceptor.close(ignored);
  accept_pause.cancel();
  for (const auto& weak : connections)
    if (const auto connection = weak.lock()) connection->close();
  connections.clear();
  {
    std::lock_guard lock(streams_mutex);
    streams.clear();
  }
  io.stop();
}

// Sends each open stream what changed since its last event, as soon as the
// panel changes; a stream still writing its last event gets the newer
// pixels next time (there is no queue to grow).
void Server::Impl::watch_streams() {
  std::uint64_t seen = 0;
  while (!stopping) {
    const auto generation = panel.wait_for_change(seen, std::chrono::milliseconds(250));
    if (!generation) return;  // the panel has stopped
    seen = *generation;
    std::vector<std::shared_ptr<Connection>> open;
    {
      std::lock_guard lock(streams_mutex);
      std::erase_if(streams, [](const std::shared_ptr<Connection>& s) { return s->closed(); });
      open = streams;
    }
    for (const auto& stream : open) {
      if (stopping) break;
      if (stream->busy.exchange(true)) continue;
      const auto update = panel.changes_since(stream->cursor, std::chrono::milliseconds(0));
      std::string text;
      const auto now = Clock::now();
      if (update)
        text = "event: update\ndata: " + update->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
      else if (now - stream->last_sent >= kStreamQuiet)
        text = ": still here\n\n";
      if (text.empty()) {
        stream->busy = false;
        continue;
      }
      stream->last_sent = now;
      net::post(io, [stream, text = std::move(text)]() mutable { stream->send_event(std::move(text)); });
    }
  }
}

Server::Server(LivePanel& panel, ServerLimits limits) : impl_(std::make_unique<Impl>(panel, limits)) {}

// The live panel may outlive this server and serve another: only stop()
// and the end of run() stop it.
Server::~Server() {
  impl_->stopping = true;
  net::post(impl_->io, [impl = impl_.get()] { impl->shutdown(); });
  impl_->workers.join();
}

int Server::bind(const std::string& address, int port) {
  if (port < 0 || port > 65535) throw std::runtime_error(fmt::format("port {} is not from 0 to 65535", port));
  if (address.find_first_not_of(" \t") == std::string::npos)
    throw std::runtime_error("no address to listen on: give one of this machine's, such as 127.0.0.1");
  const std::string cannot = fmt::format("cannot listen on {} port {} (in use, or not an address of this machine)",
                                         address, port);
  tcp::resolver resolver(impl_->io);
  beast::error_code error;
  const auto found = resolver.resolve(address, std::to_string(port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, error);
  if (error || found.empty()) throw std::runtime_error(cannot);
  tcp::acceptor& acceptor = impl_->acceptor;
  for (const auto& entry : found) {
    beast::error_code ignored;
    acceptor.close(ignored);
    error = {};
    // Reuse the address (a restart need not wait), never the port: with
    // SO_REUSEPORT a second server would start without a word and take
    // half the requests.
    acceptor.open(entry.endpoint().protocol(), error);
    if (!error) acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(entry.endpoint(), error);
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (!error) break;
  }
  if (error || !acceptor.is_open()) {
    beast::error_code ignored;
    acceptor.close(ignored);
    throw std::runtime_error(cannot);
  }
  const int bound = acceptor.local_endpoint().port();
  impl_->handler.set_address(OwnAddress(address, bound));
  return bound;
}

void Server::run() {
  Impl& impl = *impl_;
  std::thread updates([&impl] {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / impl.panel.rate()));
    auto next = Clock::now();
    auto next_look = next;
    while (!impl.stopping) {
      next += period;
      impl.panel.tick();
      if (Clock::now() >= next_look) {
        impl.panel.check_files();
        next_look = Clock::now() + std::chrono::milliseconds(500);
      }
      const auto now = Clock::now();
      if (next < now) next = now;  // behind: do not rush to catch up
      std::this_thread::sleep_until(next);
    }
  });
  std::thread watcher([&impl] { impl.watch_streams(); });
  // A stop() before this point is seen here; one after it reaches the I/O
  // thread as its shutdown.
  if (!impl.stopping) {
    if (impl.acceptor.is_open()) impl.accept();
    impl.io.run();
  }
  impl.stopping = true;
  impl.panel.stop();
  updates.join();
  watcher.join();
  impl.workers.join();
}

void Server::stop() {
  impl_->stopping = true;
  impl_->panel.stop();
  net::post(impl_->io, [impl = impl_.get()] { impl->shutdown(); });
}

}  // namespace panelhost::serve
