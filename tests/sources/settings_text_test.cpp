/*
 * Tests parseSettingsText, which turns the raw bytes of a settings file into SettingsEntries: the
 * values by section and key, plus badLines, which for each section holds the first line that is no
 * entry and how many such lines there are. The cases pin the INI dialect: comments, quoting, comma
 * lists, escapes, continued lines, line ends, byte order mark, repeated keys and letter case.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "sources/settings_text.h"

namespace fendral {
namespace {

// Every entry as "section/key=value", in order.
QStringList entriesOf(const SettingsEntries& entries) {
  // Sections and keys are walked in map order, so the expected lists run by name, not by their
  // place in the file: "report" before "window", "W" before "w".
  QStringList list;
  for (auto section = entries.sections.cbegin(); section != entries.sections.cend(); ++section)
    for (auto entry = section->cbegin(); entry != section->cend(); ++entry)
      list << section.key() + '/' + entry.key() + '=' + *entry;
  return list;
}

TEST(SettingsText, EntriesAsTheIniDialectReadsThem) {
  const struct {
    const char* what;
    QByteArray text;
    QStringList entries;
  } cases[] = {
      {"sections, keys and UTF-8", "[window]\nName=数据中心\n[report]\n  Key = 1 \n",
       {"report/Key=1", "window/Name=数据中心"}},
      {"comments", "; top\n[w] ; after\nK=v ; said\n  ;L=x\n", {"w/K=v"}},
      {"quotes keep commas, semicolons and blanks", "[w]\nK=\" a, b; c \"\n", {"w/K= a, b; c "}},
      {"unquoted commas part the value", "[w]\nK=a, b,c\nL=1,, 2,\nM=\"1,2\" , 3\n",
       {"w/K=a, b, c", "w/L=1, , 2, ", "w/M=1,2, 3"}},
      {"quotes within plain text", "[w]\nK=a \"b c\" d\n", {"w/K=a b cd"}},
      {"escapes", "[w]\nK=\\\"x\\\" \\\\ \\x4e00\\101\\;\\t\n", {"w/K=\"x\" \\ 一A\t"}},
      {"backslash at the line end", "[w]\nK=a \\\n  b\nL=c\n", {"w/K=a   b", "w/L=c"}},
      {"quoted value over lines", "[w]\nK=\"a\n[x]\"\nL=c\n", {"w/K=a\n[x]", "w/L=c"}},
      {"CR LF and CR line ends", "[w]\r\nK=v\rL=w\r\n", {"w/K=v", "w/L=w"}},
      {"byte order mark", "\xEF\xBB\xBF[w]\nK=v\n", {"w/K=v"}},
      {"later key wins, sections join", "[w]\nK=1\n[x]\nJ=2\n[w]\nK=3\n", {"w/K=3", "x/J=2"}},
      {"case-sensitive", "[w]\nk=1\nK=2\n[W]\nK=3\n", {"W/K=3", "w/K=2", "w/k=1"}},
      {"empty values", "[w]\nK=\nL=\"\"\n", {"w/K=", "w/L="}},
      {"no type from @", "[w]\nK=@Invalid()\nL=@@x\n", {"w/K=@Invalid()", "w/L=@@x"}},
      {"NUL and bytes that are no UTF-8", QByteArray("[w]\nK=a\0b\xFF\n", 11),
       {QStringLiteral("w/K=a") + QChar(0) + "b" + QChar(0xFFFD)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsEntries entries = parseSettingsText(c.text);
    EXPECT_EQ(entriesOf(entries), c.entries);
    // None of these cases has a line that is no entry, so badLines must stay empty.
    EXPECT_TRUE(entries.badLines.isEmpty());
  }
}

TEST(SettingsText, LinesThatAreNoEntryAreCountedBySection) {
  const SettingsEntries entries = parseSettingsText("K\n[w]\nK=v\nbroken\n=x\n[x\nmore\nJ=\"a\nb\"\n");
  EXPECT_EQ(entriesOf(entries), QStringList({"w/K=v", "x/J=a\nb"}));
  ASSERT_EQ(entries.badLines.size(), 3);
  const struct {
    const char* section;
    int first, count;
  } expected[] = {{"", 1, 1}, {"w", 4, 2}, {"x", 6, 2}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.section);
    EXPECT_EQ(entries.badLines.value(e.section).first, e.first);
    EXPECT_EQ(entries.badLines.value(e.section).count, e.count);
  }
}

}  // namespace
}  // namespace fendral
