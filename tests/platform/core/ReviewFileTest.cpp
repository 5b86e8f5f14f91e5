#include "platform/core/File.h"
#include "platform/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ReviewFile = qpvtest::HeadlessApp;

// Any name the folder takes can be replaced atomically, the longest included:
// the temporary file beside it must not need a longer name.
TEST_F(ReviewFile, AtomicWriteTakesNamesUpToTheFolderLimit) {
    for (std::size_t len : {200u, 243u, 255u}) {
        const std::string name(len, 'n');
        const std::string path = documentsFile(name);
        ASSERT_TRUE(core::writeFileAtomic(path, std::string("first"))) << len;
        ASSERT_TRUE(core::writeFileAtomic(path, std::string("second"))) << len;
        std::string back;
        ASSERT_TRUE(core::readFile(path, back));
        EXPECT_EQ(back, "second");
        EXPECT_EQ(core::listDirectory(documentsDir()), std::vector<std::string>{name}) << "temporary left";
        core::removeFile(path);
    }
}

} // namespace
