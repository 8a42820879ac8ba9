#pragma once
// What the benchmarks measure the same way: a plain sequential read of a file
// (the yardstick of the sweeps), medians of rounds and the peak memory.
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace fendral::test {

// Reads the whole file front to back in blocks of block.size() bytes with
// read(); the bytes read, 0 when the file cannot be opened.
std::uint64_t plainRead(const QString& path, std::span<std::uint8_t> block);

double median(std::vector<double> values);

// Writes the file's dirty pages back and drops all its pages from the page
// cache (posix_fadvise DONTNEED), so that the next read comes from the disk.
// False when the file cannot be opened.
bool evictFromPageCache(const QString& path);

// The load average of the last minute (/proc/loadavg), -1 when unknown.
double loadAverage();

// Peak resident memory of the process so far, in MiB (getrusage).
double peakRssMb();

}  // namespace fendral::test
