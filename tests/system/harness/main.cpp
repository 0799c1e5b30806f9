#include "win/image.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

int main(int argc, char** argv)
{
    // The tests move the pointer and redirect the user's documents folder, which no real desktop should suffer.
    if (!std::getenv("KIV_PROJECT"))
    {
        std::cerr << "Run these tests with scripts/test system [PATTERN].\n";
        return EXIT_FAILURE;
    }
    testing::InitGoogleTest(&argc, argv);
    const kiv::win::GdiPlus gdiPlus;
    const int result = RUN_ALL_TESTS();
    return testing::UnitTest::GetInstance()->test_to_run_count() > 0 ? result : EXIT_FAILURE;
}
