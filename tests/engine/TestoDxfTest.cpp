#include "engine/TestoDxf.h"

#include <gtest/gtest.h>

using namespace engine::dxf;

namespace
{

QString Testo(const std::vector<Corsa>& corse)
{
    QString t;
    for (const Corsa& c : corse)
        t += c.testo;
    return t;
}

} // namespace

// A diagonal fraction ("#") and a stack without separator are written in
// line: the characters as typed, "#" as a slash. Read under the sanitizers
// this also shows that the text is not read after it is gone.
TEST(TestoDxf, StackedTextWithoutHorizontalBarStaysInLine)
{
    Metrica m;
    const Carattere c{QStringLiteral("Sans Serif")};
    const struct {
        const char* mtext;
        const char* atteso;
    } casi[] = {{"mq \\S1#2;", "mq 1/2"}, {"\\Sab;", "ab"}, {"\\S3#4;x", "3/4x"}};
    for (const auto& caso : casi) {
        const auto corse = ImpaginaMText(m, QString::fromLatin1(caso.mtext), c, 5, 0, 1, 1);
        EXPECT_EQ(Testo(corse).remove(QChar(' ')),
                  QString::fromLatin1(caso.atteso).remove(QChar(' ')))
            << caso.mtext;
    }
}
