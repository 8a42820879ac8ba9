#include "sources/posix/system_tree.h"

namespace fendral {

SystemTree::SystemTree(QString root) : root_(std::move(root)) {}

QString SystemTree::resolve(const QString& pathText) const { return pathText; }

}  // namespace fendral
