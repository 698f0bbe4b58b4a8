#include "platform/x11/X11Input.h"

#include "platform/x11/X11Connection.h"
#include "support/X11Test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace platform::x11 {
namespace {

using X11InputTest = quayline::test::X11Test;

TEST_F(X11InputTest, warping_moves_the_core_pointer_as_the_server_reports_it) {
    auto connection = std::make_shared<X11Connection>();
    ASSERT_TRUE(connection->isValid());
    X11Input input(connection);
    ASSERT_TRUE(input.warpPointer(QPointF(123.4, 56.6)));
    connection->sync();
    // Read back through a connection of its own, not the facility.
    X11Connection other;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(other.connection(), xcb_query_pointer(other.connection(), other.rootWindow()), nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->root_x, 123);
    EXPECT_EQ(reply->root_y, 57);
    free(reply);
    EXPECT_EQ(input.pointerPosition(), QPointF(123, 57));
    EXPECT_FALSE(input.isAnyMouseButtonPressed());
    EXPECT_FALSE(input.warpPointer(QPointF(std::nan(""), 0)));
}

} // namespace
} // namespace platform::x11
