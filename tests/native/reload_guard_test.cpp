/*
 * Runs a table of key presses through reload_guard_on_key and checks which ones it reports as
 * swallowed.
 */
#include <gtest/gtest.h>

#include "shell/reload_guard.h"

namespace {

using Key = qs::platform::KeyPress::Key;

TEST(ReloadGuard, SwallowsF5AndCtrlROnly) {
    struct Case {
        Key key;
        bool control, alt, shift, swallowed;
    };
    // F5 is swallowed alone and with each single modifier. R needs Control, and Shift makes no
    // difference to it: Ctrl+Shift+R is swallowed, while Alt+R and plain R pass through.
    const Case cases[] = {
        {Key::F5, false, false, false, true},  {Key::F5, false, false, true, true},
        {Key::F5, true, false, false, true},   {Key::F5, false, true, false, true},
        {Key::R, true, false, false, true},    {Key::R, true, false, true, true},
        {Key::R, false, false, false, false},  {Key::R, false, true, false, false},
        {Key::S, true, false, false, false},   {Key::S, false, false, false, false},
        {Key::Other, true, false, false, false},
    };
    for (const auto& c : cases) {
        qs::platform::KeyPress press{c.key, c.control, c.alt, c.shift};
        EXPECT_EQ(qs::shell::reload_guard_on_key(press), c.swallowed)
            << int(c.key) << c.control << c.alt << c.shift;
    }
}

}  // namespace
