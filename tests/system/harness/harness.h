// All that a system test needs.
//
//     Installation installation;                 // a program folder and a documents folder of its own
//     Program kiv(installation);                 // starts KIV.exe
//     const auto main = kiv.WaitUntilReady();    // answers the start-up questions
//     Click(main, {700, 120});
//     const auto dialog = kiv.WaitForWindow("Hold Off");
//     SaveScreenshot("hold-off", dialog);
//     EXPECT_EQ(kiv.Close(), 0);
#pragma once

#include "system/harness/input.h"
#include "system/harness/installation.h"
#include "system/harness/picture.h"
#include "system/harness/program.h"
#include "system/harness/wait.h"
#include "win/controls.h"

#include <gtest/gtest.h>
