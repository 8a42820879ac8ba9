#pragma once
// The POSIX calls under the device layer: read-only opens, positioned reads
// and sizes. Failures come back with a text that names the file and the reason.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace fendral::posix {

// Opens a block device or a regular file read-only; -1 and a reason otherwise.
// Anything else is refused without being opened: a directory is no source, a
// FIFO would block, and opening a character device may act on it.
int openSource(const QString& path, QString& error);
bool isBlockDevice(int fd);
// The bytes of the regular file at path when it holds at most maxBytes; nothing
// otherwise, with "<path>: <reason>" in error, which stays empty when nothing is
// at the path. Anything but a regular file is refused as openSource refuses it;
// a file beyond the bound is not read whole.
std::optional<QByteArray> readRegularFile(const QString& path, std::size_t maxBytes, QString& error);
// Reads up to count bytes at offset into buffer, going on after partial reads
// until all came, the end of the source or an error. got counts the bytes delivered.
bool readAt(int fd, std::int64_t offset, std::uint8_t* buffer, std::size_t count, std::size_t& got,
            int& errorNumber);
// As readAt, but past the system's cache: fd was opened with O_DIRECT, and
// every read it makes has its offset, length and memory in multiples of
// `align`. Parts of a request that are not are read through an aligned buffer
// of its own, so any offset and count may be asked for.
bool readDirect(int fd, std::int64_t align, std::int64_t offset, std::uint8_t* buffer, std::size_t count,
                std::size_t& got, int& errorNumber);
// A second read-only descriptor of the source that fd reads: past the
// system's cache (O_DIRECT) or, when direct is false, through it with the
// system's read-ahead off. -1 with errno in errorNumber when it cannot be
// had (EINVAL: the file system offers no direct reads). The source is
// reopened through fd itself, never by its path, which may name another file by now.
int reopenSource(int fd, bool direct, int& errorNumber);
// The logical block size of a block device (its own size query), the
// smallest unit it reads; 0 for anything else or when it cannot be asked.
std::int64_t logicalBlockBytes(int fd);
// What a direct read of fd must be aligned to: a block device's logical block
// size, or what the file system of a regular file reports; 0 when it says nothing.
std::int64_t directAlignment(int fd);
// Tells the system that the bytes at offset will be read soon, so that a disk
// may start on them; reads nothing into the program and changes nothing.
void adviseWillRead(int fd, std::int64_t offset, std::uint64_t count);
// Size in bytes: BLKGETSIZE64 for a block device, the file size otherwise.
std::optional<std::uint64_t> sourceBytes(int fd, int& errorNumber);
bool closeSource(int fd);
// "<path>: <reason>" for an errno value.
QString errorText(const QString& path, int errorNumber);

}  // namespace fendral::posix
