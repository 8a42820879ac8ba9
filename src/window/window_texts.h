#pragma once
// The maker's texts of the window that the program leaves open: built-in
// defaults, replaceable in the [window] section of the optional settings file.
#include <QString>

namespace fendral {

struct WindowTexts {
  QString makerWord;       // MakerWord: 3 characters in front of the title of the 2026 variants
  QString centreName;      // CentreName: the 12 characters that begin the caption
  QString contactSuffix;   // ContactSuffix: the caption's tail, beginning with a blank
  QString captionTag;      // CaptionTag: 11 decimal digits, key material of the reports
  QString waitingRequest;  // WaitingRequest: the waiting notice's closing request with the contacts
  QString addressee;       // Addressee: whom the report files go to (a role, not a person)
  QString contactLine;     // ContactLine: e-mail and telephone after the addressee
};

// The section of the settings file that holds them.
inline constexpr QLatin1String kWindowSettingsSection{"window"};

WindowTexts defaultWindowTexts();
// The defaults with every valid replacement from the settings file; an invalid
// one keeps its default and is reported on stderr, and so is a key of the
// section that is none of them.
WindowTexts readWindowTexts();
// Read once, on first use, for the life of the program.
const WindowTexts& windowTexts();

}  // namespace fendral
