/*
 * Builds the window from one of two designs and closes it when the control named cmdOk is clicked.
 */
#include "install_tools/zarn_detect/form1.h"

#include <utility>

#include "install_tools/zarn_detect/form1_design.h"

namespace zarn_detect {

Form1::Form1(std::string text, bool with_failures)
    : FormWindow(with_failures ? Form1DesignWithFailures() : Form1Design()),
      text_(std::move(text)) {}

// Clicks on any other control name are ignored.
void Form1::OnClick(std::string_view name) {
  if (name == "cmdOk") Close();
}

}  // namespace zarn_detect
