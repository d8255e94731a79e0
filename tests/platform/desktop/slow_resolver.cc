// A name resolver that takes five seconds over one name, preloaded into the programs that tests
// start (LD_PRELOAD): a DNS server that is slow to answer, without a network. Every other name
// goes to the system's resolver.
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cstring>

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
  if (node != nullptr && std::strcmp(node, "slow-dns.quorvel.test") == 0) {
    sleep(5);
    return EAI_NONAME;
  }
  using Resolver = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  static const auto system = reinterpret_cast<Resolver>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return system(node, service, hints, result);
}
