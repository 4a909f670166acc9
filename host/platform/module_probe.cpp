// panelhost-probe FILE: loads a gauge module once and looks up its two
// records, in a process of its own, so that a dynamic loader that dies on a
// damaged module takes only this process down. The host starts it before
// it loads a module itself (module_library_posix.cpp) and reads the answer
// from the exit status:
//
//   0  loaded, and both records found
//   3  the loader refused the module; its reason is on stderr
//   4  loaded, but a record is missing; its name is on stderr
//   2  wrong arguments
//
// Anything else (a signal, the loader's own exit 127) means the module is
// damaged; whatever the loader wrote on stderr says how.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

// In a sanitized build: the loader's own bookkeeping is no leak of ours,
// and a signal ends the probe as it would in any build, for the host to name.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: panelhost-probe MODULE_FILE\n", stderr);
    return 2;
  }
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  ::alarm(5);  // a loader that hangs ends here too
  void* handle = ::dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = ::dlerror();
    std::fputs(reason ? reason : "refused", stderr);
    return 3;
  }
  for (const char* name : {"ImportTable", "Linkage"}) {
    if (!::dlsym(handle, name)) {
      std::fputs(name, stderr);
      return 4;
    }
  }
  // Unloaded too, as the host unloads it.
  ::dlclose(handle);
  return 0;
}
