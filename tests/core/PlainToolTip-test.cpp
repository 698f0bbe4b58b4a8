#include "core/PlainToolTip.h"

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

class PlainToolTipTest : public ::testing::TestWithParam<const char*> {};

// The tooltip renders back to exactly the text it was made from, whatever markup the text carries.
TEST_P(PlainToolTipTest, renders_the_text_as_it_stands) {
    const QString text = QString::fromUtf8(GetParam());
    QTextDocument rendered;
    rendered.setHtml(quayline::plainToolTip(text));
    EXPECT_EQ(rendered.toPlainText(), text);
}

INSTANTIATE_TEST_SUITE_P(Names, PlainToolTipTest,
                         ::testing::Values("<b>notes</b>.txt", "<img src=\"file:///etc/passwd\">", "a &amp; b",
                                           "two  spaces", "Café — «quoted»"));

TEST(PlainToolTip, leaves_an_empty_tooltip_empty) {
    EXPECT_TRUE(quayline::plainToolTip(QString()).isEmpty());
}

} // namespace
