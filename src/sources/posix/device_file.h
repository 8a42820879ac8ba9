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
// Tells the system that the bytes at offset will be read soon, so that a disk
// may start on them; reads nothing into the program and changes nothing.
void adviseWillRead(int fd, std::int64_t offset, std::uint64_t count);
// Size in bytes: BLKGETSIZE64 for a block device, the file size otherwise.
std::optional<std::uint64_t> sourceBytes(int fd, int& errorNumber);
bool closeSource(int fd);
// "<path>: <reason>" for an errno value.
QString errorText(const QString& path, int errorNumber);

}  // namespace fendral::posix
