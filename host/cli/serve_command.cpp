#include "host/cli/serve_command.h"

#include <fmt/format.h>
#include <pthread.h>
#include <signal.h>

#include <mutex>
#include <thread>

#include "host/serve/server.h"

namespace panelhost::serve {

int run_serve(const ServeOptions& options, std::ostream& out, std::ostream& errors) {
  // The signals are taken by one thread of ours, which stops the server;
  // every other thread (the HTTP workers, the updates) keeps them blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);  // ours, to end the waiting thread
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &signals, &previous);
  struct Restore {
    sigset_t mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{previous};

  LiveOptions live;
  live.modules_dir = options.modules_dir;
  live.layout_file = options.layout_file;
  // What the page is told, the terminal hears too: a reload, a module that
  // could not be loaded or is no longer a file.
  std::mutex printing;
  live.on_message = [&](const std::string& level, const std::string& text) {
    std::lock_guard lock(printing);
    const bool trouble = level == "error" || level == "warning";
    std::ostream& stream = trouble ? errors : out;
    stream << fmt::format("panelhost serve: {}{}\n", trouble ? level + ": " : "", text);
    stream.flush();
  };
  LivePanel panel(live);
  for (const std::string& warning : panel.warnings()) errors << "panelhost: warning: " << warning << "\n";
  errors.flush();
  Server server(panel);
  const int port = server.bind(options.address, options.port);

  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    if (signal != SIGUSR1) {
      std::lock_guard lock(printing);
      errors << fmt::format("panelhost serve: {}, stopping\n", signal == SIGINT ? "interrupted" : "terminated");
      errors.flush();
    }
    server.stop();
  });

  const std::string host = options.address.find(':') != std::string::npos ? "[" + options.address + "]" : options.address;
  out << fmt::format("panelhost serve: http://{}:{}/ ({}; Ctrl-C stops)\n", host, port,
                     options.layout_file ? *options.layout_file : "built-in layout");
  out.flush();
  server.run();
  pthread_kill(waiter.native_handle(), SIGUSR1);
  waiter.join();
  out << "panelhost serve: stopped\n";
  return 0;
}

}  // namespace panelhost::serve
