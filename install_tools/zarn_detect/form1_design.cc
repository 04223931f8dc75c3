/*
 * Holds two constant form designs, in twips, that differ only in height. The taller one adds
 * kExtra to the label's height, the OK button's top and the client height, so the button keeps its
 * place below the label. For example, the label ends at 120 + 1455 = 1575 and the button starts at
 * 1680 in both designs.
 */
#include "install_tools/zarn_detect/form1_design.h"

namespace zarn_detect {
namespace {

using enum ui::ControlKind;
using ui::ButtonRole;

constexpr ui::ControlDesign kForm1Controls[] = {
    {"lblPopis", kLabel, "", {120, 120, 4335, 1455}, -1, ButtonRole::kNone, true},
    {"cmdOk", kButton, "OK", {1560, 1680, 1575, 375}, 1, ButtonRole::kDefaultAndCancel},
};

constexpr ui::FormDesign kForm1{"Form1", "ZARNDetectForm1", "ZARN", {4590, 2175}, kForm1Controls};

// Room for about fifteen more lines of the label's text.
constexpr int kExtra = 3000;

constexpr ui::ControlDesign kForm1WithFailuresControls[] = {
    {"lblPopis", kLabel, "", {120, 120, 4335, 1455 + kExtra}, -1, ButtonRole::kNone, true},
    {"cmdOk", kButton, "OK", {1560, 1680 + kExtra, 1575, 375}, 1, ButtonRole::kDefaultAndCancel},
};

constexpr ui::FormDesign kForm1WithFailures{
    "Form1", "ZARNDetectForm1", "ZARN", {4590, 2175 + kExtra}, kForm1WithFailuresControls};

}  // namespace

// Both return references to constexpr objects with static storage, so the references stay valid
// for the whole run.
const ui::FormDesign& Form1Design() { return kForm1; }

const ui::FormDesign& Form1DesignWithFailures() { return kForm1WithFailures; }

}  // namespace zarn_detect
