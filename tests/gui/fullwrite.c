/* Preloaded into the program by a window test: every write to a file whose
 * name contains "glowens.cfg" stores nothing, as on a full disk. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

ssize_t write(int fd, const void* data, size_t size) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (!real_write) {
    void* symbol = dlsym(RTLD_NEXT, "write");
    memcpy(&real_write, &symbol, sizeof symbol);
  }
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, target, sizeof target - 1);
  if (n > 0) {
    target[n] = '\0';
    if (strstr(target, "glowens.cfg")) return 0;
  }
  return real_write(fd, data, size);
}
