// The live panel over HTTP: the sockets around the request handler
// (request_handler.h says what is answered, and to whom).
//
// One thread reads and writes every connection, event-driven, so an open
// connection costs no thread: a page's event stream, an idle connection or
// one trickling its request a byte at a time never keeps a request from
// being read. Each connection must send a whole request within a short
// time (ServerLimits::request_time) or is closed, and a request's head is
// bounded in size and in its number of fields (431 beyond either). Whole
// requests are answered by a few worker threads; a stream's events are
// made by one thread that hears of every change of the panel. One more
// thread runs the updates at the panel's rate and looks for rebuilt modules
// twice a second. The live panel's lock keeps them apart.
#pragma once

#include <memory>
#include <string>

#include "host/serve/live_panel.h"
#include "host/serve/request_handler.h"

namespace panelhost::serve {

class Server {
 public:
  explicit Server(LivePanel& panel, ServerLimits limits = {});
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on `address` (a name or a number of this machine) and `port`
  // (0: any free port); returns the port, or throws std::runtime_error
  // naming the address.
  int bind(const std::string& address, int port);
  // Serves and runs the updates until stop(); returns when both have ended,
  // every connection closed. Once per server.
  void run();
  // Ends run() from any thread, before it has begun or while it runs.
  void stop();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace panelhost::serve
