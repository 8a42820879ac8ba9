#pragma once
// The off-screen buttons Command11 to Command17 (but Command14) and
// MakeContactAddr: pieces of the opening of the fragment report, reached by
// no procedure of the window.
namespace fendral {

class dfgh;

class DeveloperButtons {
 public:
  explicit DeveloperButtons(dfgh& w);

  void Command11_Click();
  void Command12_Click();
  void Command13_Click();
  void Command15_Click();
  void Command16_Click();
  void Command17_Click();
  void MakeContactAddr();

 private:
  dfgh& w_;
};

}  // namespace fendral
