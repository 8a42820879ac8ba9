#pragma once
// The page test of the cluster sweep: is the 4 KiB probe the first sector of a
// data-file page? Looser on the high bytes than the by-sector sweep's test.
#include <cstdint>

namespace fendral {

// File ids 1 up to maxFileId (the number of its box, any value) pass; page
// number 0 only for a file header page; no page type 0.
bool isClusterPage(const std::uint8_t* probe, double maxFileId);

// The older sweep's test: file id 1 only, the high bytes of the page number
// and of both links 0, page type and the rest of the page number untested.
bool isPrimaryClusterPage(const std::uint8_t* probe);

// Bytes 0 and 36 are both 1: the older sweep reads its start box again for
// such a probe, before the rest of its test.
bool mayBePrimaryClusterPage(const std::uint8_t* probe);

// Page number of a probe that passed either test: bytes 32 to 35, little-endian.
double clusterPageNumber(const std::uint8_t* probe);

}  // namespace fendral
