#pragma once
// The folder a benchmark works in and the environment the window's code reads there.
#include <QString>

namespace fendral::test {

// The benchmark's folder (its first argument, else the temporary folder).
// Drive C, where reports go, becomes its subfolder "c", and the settings home
// its subfolder "config", so the built-in keys and texts are used.
QString benchFolder(int argc, char** argv);

}  // namespace fendral::test
