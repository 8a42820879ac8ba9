// A disk whose chosen sectors fail, as a file that a loop device can sit on:
//
//   failing_fuse IMAGE MOUNTPOINT [FIRST+COUNT ...]
//
// serves MOUNTPOINT/disk, read-only, with the bytes of IMAGE, except that a
// read touching one of the 512-byte sectors FIRST .. FIRST+COUNT-1 fails as a
// whole with EIO, as a disk fails a request. The file is opened with direct
// I/O, so every read reaches this server with its exact range and the kernel
// caches nothing. MOUNTPOINT/stats says "reads N\nfailed M\n": the reads of
// disk served so far and how many of them failed. Runs in the foreground
// until it is unmounted or gets SIGTERM, and ends when its parent does.
#define FUSE_USE_VERSION 31

#include <fcntl.h>
#include <fuse.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kSector = 512;
constexpr off_t kStatsBytes = 4096;  // room for the counts; a read ends where the text does

struct Range {
  std::int64_t first = 0;  // sectors first .. end - 1
  std::int64_t end = 0;
};

struct Served {
  int image = -1;
  std::int64_t bytes = 0;
  std::vector<Range> failing;
  // One thread serves (-s): plain counters do.
  std::int64_t reads = 0;
  std::int64_t failed = 0;
};

Served served;

bool touchesFailing(std::int64_t offset, std::int64_t size) {
  const std::int64_t first = offset / kSector;
  const std::int64_t end = (offset + size + kSector - 1) / kSector;
  return std::any_of(served.failing.begin(), served.failing.end(),
                     [&](const Range& r) { return r.first < end && first < r.end; });
}

std::string statsText() {
  return "reads " + std::to_string(served.reads) + "\nfailed " + std::to_string(served.failed) + "\n";
}

int getattrOf(const char* path, struct stat* st, fuse_file_info*) {
  std::memset(st, 0, sizeof *st);
  if (std::strcmp(path, "/") == 0) {
    st->st_mode = S_IFDIR | 0555;
    st->st_nlink = 2;
  } else if (std::strcmp(path, "/disk") == 0) {
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = served.bytes;
  } else if (std::strcmp(path, "/stats") == 0) {
    st->st_mode = S_IFREG | 0444;
    st->st_nlink = 1;
    st->st_size = kStatsBytes;
  } else {
    return -ENOENT;
  }
  return 0;
}

int readdirOf(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags) {
  if (std::strcmp(path, "/") != 0) return -ENOENT;
  for (const char* name : {".", "..", "disk", "stats"}) fill(buffer, name, nullptr, 0, fuse_fill_dir_flags{});
  return 0;
}

int openOf(const char* path, fuse_file_info* fi) {
  if (std::strcmp(path, "/disk") != 0 && std::strcmp(path, "/stats") != 0) return -ENOENT;
  if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  fi->direct_io = 1;
  return 0;
}

int readOf(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
  if (std::strcmp(path, "/stats") == 0) {
    const std::string text = statsText();
    if (offset >= static_cast<off_t>(text.size())) return 0;
    const size_t n = std::min(size, text.size() - static_cast<size_t>(offset));
    std::memcpy(buffer, text.data() + offset, n);
    return static_cast<int>(n);
  }
  if (std::strcmp(path, "/disk") != 0) return -ENOENT;
  ++served.reads;
  if (offset >= served.bytes) return 0;
  size = static_cast<size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(size), served.bytes - offset));
  if (touchesFailing(offset, static_cast<std::int64_t>(size))) {
    ++served.failed;
    return -EIO;
  }
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(served.image, buffer + got, size - got, offset + static_cast<off_t>(got));
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return -errno;
    }
  }
  return static_cast<int>(got);
}

void* initOf(fuse_conn_info*, fuse_config* config) {
  config->direct_io = 1;
  config->kernel_cache = 0;
  return nullptr;
}

bool parseRange(const char* text, Range& range) {
  long long first = 0, count = 0;
  int used = 0;
  if (std::sscanf(text, "%lld+%lld%n", &first, &count, &used) != 2 || text[used] != '\0' || first < 0 || count <= 0)
    return false;
  range = {first, first + count};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s IMAGE MOUNTPOINT [FIRST+COUNT ...]\n", argv[0]);
    return 2;
  }
  // A test that dies must not leave its server behind: SIGTERM unmounts.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  for (int k = 3; k < argc; ++k) {
    Range range;
    if (!parseRange(argv[k], range)) {
      std::fprintf(stderr, "%s: not a sector range FIRST+COUNT: %s\n", argv[0], argv[k]);
      return 2;
    }
    served.failing.push_back(range);
  }
  // Never written: the image is the test's ground truth.
  served.image = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (served.image < 0 || ::fstat(served.image, &st) != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], std::strerror(errno));
    return 1;
  }
  served.bytes = st.st_size;

  fuse_operations ops{};
  ops.getattr = getattrOf;
  ops.readdir = readdirOf;
  ops.open = openOf;
  ops.read = readOf;
  ops.init = initOf;
  std::string self = argv[0];
  std::string mountPoint = argv[2];
  std::string foreground = "-f", oneThread = "-s", option = "-o";
  std::string options = "ro,fsname=failing_fuse,subtype=failing_fuse";
  char* args[] = {self.data(), mountPoint.data(), foreground.data(), oneThread.data(), option.data(), options.data()};
  return fuse_main(static_cast<int>(std::size(args)), args, &ops, nullptr);
}
