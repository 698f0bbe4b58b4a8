#include "platform/Strut.h"

#include <gtest/gtest.h>

using platform::Strut;

namespace {

const QSizeF desktop(4000, 1440);

TEST(Strut, reads_the_twelve_partial_values_and_gives_plain_struts_whole_edges) {
    EXPECT_EQ(Strut::fromPartial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), std::nullopt);
    EXPECT_EQ(Strut::fromPartial({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
              (Strut{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Strut::fromEdges({0, 0, 30}, desktop), std::nullopt);
    EXPECT_EQ(Strut::fromEdges({0, 0, 30, 0}, desktop),
              (Strut{.top = 30, .leftEndY = 1439, .rightEndY = 1439, .topEndX = 3999, .bottomEndX = 3999}));
}

} // namespace
