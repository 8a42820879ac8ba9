#pragma once
// What the benchmarks measure the same way: a plain sequential read of a file
// (the yardstick of the sweeps), medians of rounds and the peak memory.
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace fendral {
class SystemTree;
}

namespace fendral::test {

// Reads the whole file front to back in blocks of block.size() bytes with
// read(); the bytes read, 0 when the file cannot be opened.
std::uint64_t plainRead(const QString& path, std::span<std::uint8_t> block);

// The simplest scanner of the same file, the yardstick beside the plain read:
// on one thread, reads blocks of block.size() bytes as plainRead does and
// looks at bytes 0 to 2 of every 512-byte sector. Returns the bytes read;
// `headers` counts the sectors whose first bytes could start a page.
std::uint64_t minimalScan(const QString& path, std::span<std::uint8_t> block, std::uint64_t& headers);

// Reads the source at `path` front to back through the device layer in
// blocks of block.size() bytes (a multiple of 512), as the sweeps read it;
// the bytes read, up to the first read that met a bad sector.
std::uint64_t layerRead(const SystemTree& tree, const QString& path, std::span<std::uint8_t> block);

double median(std::vector<double> values);

// Peak resident memory of the process so far, in MiB (getrusage).
double peakRssMb();

// The load average of the last minute (/proc/loadavg), -1 when unknown.
double loadAverage();

// Writes the file's pages back and drops them from the page cache, so that
// the next read of it comes from the disk. Returns the fraction of its pages
// still cached afterwards (mincore), -1 when it cannot be opened.
double evictFromPageCache(const QString& path);

// One timed run of a cold series, in the order run.
struct ColdRun {
  bool plain = false;  // the plain read, else the program
  double seconds = 0;
};

// The program run `runs` times and the plain read of `path` as often, each
// with the file evicted first, in blocks of plain, program, program, plain:
// neither always follows the other, and over 12 runs each kind takes every
// place of a cycle of 2 or 3 runs equally often. An untimed plain read comes
// first. `run` returns false when the program
// failed; the series is empty when a run failed or the file stayed cached.
std::vector<ColdRun> coldSeries(const QString& path, int runs, std::span<std::uint8_t> block,
                                const std::function<bool()>& run);

struct ColdRatio {
  double ratio = 0;          // median of plain read time / program time over the pairs
  int pairs = 0;
  double programSeconds = 0;  // medians of the runs
  double plainSeconds = 0;
};

// Cold reads here come in two speeds by turns, whichever reader it is (4 GiB
// in about 1.5 s, or in 2 to 4 s): each program run is paired with the nearest
// plain read of the same speed. Runs split into the two speeds at the largest
// step between the sorted plain read times, when that step is at least 1.25
// times; otherwise all runs are of one speed.
ColdRatio pairedColdRatio(const std::vector<ColdRun>& runs);

// The series as "r1.52 p1.49 ...": r a plain read, p the program, in seconds.
std::string coldRunsText(const std::vector<ColdRun>& runs);

}  // namespace fendral::test
